#pragma once

#include "platform/swiftui/TextMeasurer.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace swiftui {

// Remembers what another measurer answered, so laying a widget out again shapes only the texts that
// changed (a footer's seconds), not every line. Measuring is a pure function of its arguments, so the
// answers are the other measurer's exactly. Holds at most twice `capacity` answers: when the recent ones
// fill up, they become the older ones and the older ones are dropped; an older answer asked for again
// is recent once more. One thread only.
class CachingTextMeasurer final : public TextMeasurer {
public:
    explicit CachingTextMeasurer(const TextMeasurer& measurer, std::size_t capacity = 256)
        : measurer_(measurer), capacity_(capacity) {}

    MeasuredText measure(std::string_view text, const TextStyle& style, double maxWidth,
                         int maxLines) const override;

private:
    const TextMeasurer& measurer_;
    std::size_t capacity_;
    mutable std::unordered_map<std::string, MeasuredText> recent_;
    mutable std::unordered_map<std::string, MeasuredText> older_;
};

} // namespace swiftui
