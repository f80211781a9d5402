#pragma once

#include "platform/foundation/Date.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace foundation {

// The time elapsed from `since` to `now` in the style of a relative date: the two largest non-zero units
// in short form, such as "2 hr, 5 min", "5 min, 3 sec" or "3 days, 4 hr", in the user's messages
// locale. A date in the future counts the same distance; no time at all is "0 sec".
// With `ElapsedPrecision::minutes` seconds are never counted: "5 min", "2 hr, 5 min", and under a
// minute "0 min", a text that stays the same for a whole minute.
enum class ElapsedPrecision { seconds, minutes };
std::string elapsedTimeText(Date since, Date now, ElapsedPrecision precision = ElapsedPrecision::seconds);

// What that text counts: up to two units (largest first) and how many of each. Two elapsed times read
// the same exactly when their parts are equal, so a schedule can compare parts instead of formatting.
struct ElapsedParts {
    struct Part {
        int unit = 0; // 0 days, 1 hours, 2 minutes, 3 seconds
        std::int64_t amount = 0;
        bool operator==(const Part&) const = default;
    };
    std::array<Part, 2> parts{};
    std::size_t count = 0;
    bool operator==(const ElapsedParts&) const = default;
};
ElapsedParts elapsedTimeParts(Date since, Date now, ElapsedPrecision precision = ElapsedPrecision::seconds);

} // namespace foundation
