#pragma once

#include "platform/render/Bytes.h"
#include "platform/render/WriteResult.h"

#include <string>

namespace render {

// Writes `bytes` to a temporary file beside `path` and renames it into place, so a reader (a live host
// watching the file) sees the old file or the whole new one, never a part; a failed write leaves no
// temporary behind and the old file as it was.
WriteResult writeFileAtomically(const std::string& path, const Bytes& bytes);

} // namespace render
