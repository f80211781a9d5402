#pragma once

namespace tessaro {

// Whether an amount is written with its two fraction digits ("$2,597.26") or in whole units ("$2,597").
enum class Cents { off, on };

} // namespace tessaro
