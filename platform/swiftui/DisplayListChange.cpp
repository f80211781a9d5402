#include "platform/swiftui/DisplayListChange.h"

#include <algorithm>
#include <cmath>

namespace swiftui {

namespace {

// Far beyond any canvas, yet small enough that its edges stay finite when added up.
constexpr double kEverywhere = 1e9;
constexpr Rect kPlane{-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere};

// Antialiasing touches the pixels an edge crosses; a point covers them at any scale.
constexpr double kEdge = 1;

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

Rect grown(const Rect& r, double by) {
    if (!finite(r) || !std::isfinite(by)) {
        return kPlane;
    }
    return {r.x - by, r.y - by, std::max(r.width, 0.0) + 2 * by, std::max(r.height, 0.0) + 2 * by};
}

Rect united(const Rect& a, const Rect& b) {
    const double x = std::min(a.x, b.x);
    const double y = std::min(a.y, b.y);
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

struct Reach {
    std::optional<Rect> operator()(const FillRect& c) const { return grown(c.frame, kEdge); }
    std::optional<Rect> operator()(const FillRoundedRect& c) const { return grown(c.frame, kEdge); }
    std::optional<Rect> operator()(const ProgressBar& c) const { return grown(c.frame, kEdge); }
    // Accents, descenders, italic overhang and marks that stack: a line's height on every side holds
    // them in every script the widgets show.
    std::optional<Rect> operator()(const TextRun& c) const {
        return grown(c.frame, kEdge + std::abs(c.frame.height));
    }
    std::optional<Rect> operator()(const PushClip&) const { return std::nullopt; }
    std::optional<Rect> operator()(const PopClip&) const { return std::nullopt; }
};

bool sameCommand(const DisplayCommand& a, const DisplayCommand& b) {
    return std::visit(
        [&](const auto& first) {
            using Kind = std::decay_t<decltype(first)>;
            const auto& second = std::get<Kind>(b);
            if constexpr (std::is_same_v<Kind, FillRect>) {
                return first.frame == second.frame && first.color == second.color;
            } else if constexpr (std::is_same_v<Kind, FillRoundedRect>) {
                return first.frame == second.frame && first.cornerRadius == second.cornerRadius &&
                       first.color == second.color;
            } else if constexpr (std::is_same_v<Kind, TextRun>) {
                // The date it counts from is not drawn: only what the text says, where and how.
                return first.frame == second.frame && first.text == second.text &&
                       first.style == second.style;
            } else if constexpr (std::is_same_v<Kind, ProgressBar>) {
                return first.frame == second.frame && first.value == second.value &&
                       first.tint == second.tint && first.track == second.track &&
                       first.fillsFromRight == second.fillsFromRight;
            } else if constexpr (std::is_same_v<Kind, PushClip>) {
                return first.frame == second.frame && first.cornerRadius == second.cornerRadius;
            } else {
                return true;
            }
        },
        a);
}

} // namespace

std::optional<Rect> reach(const DisplayCommand& command) {
    return std::visit(Reach{}, command);
}

bool meets(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

ListChange changeBetween(const DisplayList& before, const DisplayList& after) {
    const Rect canvas{0, 0, after.size.width, after.size.height};
    const ListChange whole{true, canvas};
    if (!(before.size == after.size) || before.commands.size() != after.commands.size()) {
        return whole;
    }
    ListChange change;
    for (std::size_t i = 0; i < after.commands.size(); ++i) {
        const DisplayCommand& old = before.commands[i];
        const DisplayCommand& now = after.commands[i];
        if (old.index() != now.index()) {
            return whole;
        }
        if (sameCommand(old, now)) {
            continue;
        }
        const std::optional<Rect> was = reach(old);
        const std::optional<Rect> is = reach(now);
        if (!was || !is) {
            return whole; // a clip moved: everything inside it may have
        }
        const Rect both = united(*was, *is);
        change.area = change.any ? united(change.area, both) : both;
        change.any = true;
    }
    if (change.any) {
        // Only the canvas is painted.
        const double x = std::max(change.area.x, 0.0);
        const double y = std::max(change.area.y, 0.0);
        change.area = {x, y, std::max(std::min(change.area.maxX(), canvas.width) - x, 0.0),
                       std::max(std::min(change.area.maxY(), canvas.height) - y, 0.0)};
    }
    return change;
}

} // namespace swiftui
