#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace foundation {

// Internet date-time with fractional seconds: "2026-10-15T09:30:00.000Z" or "2026-10-15T11:30:00.000+02:00".
// Strict by design, since the writer is a program: exactly four-digit year, "-", month, "-", day, "T",
// hour, ":", minute, ":", second, ".", one to nine fraction digits, then "Z" or "±hh:mm". Every field is
// range-checked (no month 13, no 30 February, no hour 24, no leap second 60, offsets up to ±23:59).
// Refused: a missing fraction, lower-case "t"/"z", a space for "T", an offset without its colon, and any
// leading or trailing character. Digits past the microsecond are dropped (the clock's precision).
std::optional<Date> dateFromInternetDateTime(std::string_view text);

// The same reading, saying what is wrong when the text is refused, such as "a date needs fractional
// seconds": the first rule the text breaks, reading left to right.
std::variant<Date, std::string> readInternetDateTime(std::string_view text);

// The same form in UTC with exactly three fraction digits ("2026-10-15T09:30:00.000Z"); the time is
// floored to the millisecond. Years outside 0000…9999 get a sign and as many digits as needed, so any
// Date prints.
std::string internetDateTime(Date date);

} // namespace foundation
