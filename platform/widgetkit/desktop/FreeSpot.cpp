/*
 * Places a widget by trying grid positions against the rectangles already taken, and decides after
 * a resize whether it has to move. Both functions share one overlap test, and the resize check
 * starts the search only for a newly covered widget.
 */
#include "platform/widgetkit/desktop/FreeSpot.h"

#include <algorithm>

namespace widgetkit::desktop {

namespace {

constexpr double kMargin = 24;
constexpr double kStep = 8;

// Strict comparisons let rectangles that merely share an edge count as apart.
bool overlaps(const swiftui::Rect& a, const swiftui::Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

} // namespace

swiftui::Point freeSpot(swiftui::Size size, swiftui::Size area, const std::vector<swiftui::Rect>& taken) {
    for (double y = kMargin; y + size.height + kMargin <= area.height; y += kStep) {
        for (double x = kMargin; x + size.width + kMargin <= area.width; x += kStep) {
            // Keep the margin between widgets too.
            const swiftui::Rect candidate{x - kMargin / 2, y - kMargin / 2, size.width + kMargin,
                                          size.height + kMargin};
            bool free = true;
            for (const swiftui::Rect& other : taken) {
                if (overlaps(candidate, other)) {
                    // For a right edge at 124, x becomes at least 128 and the loop's step makes it
                    // 136, where the padded candidate starts exactly at 124. The maximum keeps x
                    // from moving back.
                    free = false;
                    // Jump past the widget in the way rather than step over it point by point.
                    x = std::max(x, other.maxX() + kMargin / 2 - kStep);
                    break;
                }
            }
            if (free) {
                return {x, y};
            }
        }
    }
    // Three taken widgets give 24 + 16 * 3 = 72; at sixteen the offset starts again at 24.
    const double offset = kMargin + 2 * kStep * double(taken.size() % 16);
    return {offset, offset};
}

std::optional<swiftui::Point> spotAfterResize(swiftui::Rect before, swiftui::Rect after, swiftui::Size area,
                                              const std::vector<swiftui::Rect>& taken) {
    for (const swiftui::Rect& other : taken) {
        if (overlaps(after, other) && !overlaps(before, other)) {
            return freeSpot({after.width, after.height}, area, taken);
        }
    }
    return std::nullopt;
}

} // namespace widgetkit::desktop
