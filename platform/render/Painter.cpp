#include "platform/render/Painter.h"

#include "platform/render/Canvas.h"
#include "platform/render/TextSetup.h"
#include "platform/render/Utf8.h"
#include "platform/swiftui/DisplayListChange.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {
namespace {

bool isDrawable(const swiftui::Rect& frame) {
    return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
           std::isfinite(frame.height) && frame.width >= 0 && frame.height >= 0;
}

// Shapes are cut to a box far beyond any canvas, so Cairo never meets a coordinate its fixed-point
// arithmetic cannot hold, nor an arc so large that flattening it takes forever. The cut only moves
// edges and corners that lie at least `farAway` / 2 outside the canvas, so nothing visible changes.
constexpr double farAway = 4 * maxCanvasPoints;

swiftui::Rect bounded(const swiftui::Rect& frame) {
    const double x = std::clamp(frame.x, -farAway, farAway);
    const double y = std::clamp(frame.y, -farAway, farAway);
    return {x, y, std::clamp(frame.maxX(), -farAway, farAway) - x,
            std::clamp(frame.maxY(), -farAway, farAway) - y};
}

double unit(double component) {
    return std::isnan(component) ? 0 : std::clamp(component, 0.0, 1.0);
}

void setSource(cairo_t* cr, const swiftui::Color& color) {
    cairo_set_source_rgba(cr, unit(color.red), unit(color.green), unit(color.blue), unit(color.opacity));
}

// A rectangle with circular corners; the radius is pinned to half the shorter side (a pill at most).
void roundedRectPath(cairo_t* cr, const swiftui::Rect& unbounded, double radius) {
    const swiftui::Rect frame = bounded(unbounded);
    const double r = std::clamp(std::isfinite(radius) ? radius : 0.0, 0.0,
                                std::min({frame.width, frame.height, farAway}) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, frame.maxX() - r, frame.y + r, r, -quarter, 0);
    cairo_arc(cr, frame.maxX() - r, frame.maxY() - r, r, 0, quarter);
    cairo_arc(cr, frame.x + r, frame.maxY() - r, r, quarter, 2 * quarter);
    cairo_arc(cr, frame.x + r, frame.y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

class Player {
public:
    explicit Player(cairo_t* cr) : cr_(cr) {}

    void operator()(const swiftui::FillRect& command) {
        if (!isDrawable(command.frame)) {
            return;
        }
        setSource(cr_, command.color);
        roundedRectPath(cr_, command.frame, 0);
        cairo_fill(cr_);
    }

    void operator()(const swiftui::FillRoundedRect& command) {
        if (!isDrawable(command.frame)) {
            return;
        }
        setSource(cr_, command.color);
        roundedRectPath(cr_, command.frame, command.cornerRadius);
        cairo_fill(cr_);
    }

    void operator()(const swiftui::TextRun& command) {
        if (!(std::abs(command.frame.x) < farAway) || !(std::abs(command.frame.y) < farAway)) {
            return; // not finite, or beyond what Cairo's fixed-point coordinates hold
        }
        // The text is final (wrapped and truncated by the measurer), so it is drawn on one line as is,
        // with the very set-up it was measured with.
        LayoutPtr layout = sharedLineLayout(drawableText(command.text), command.style);
        setSource(cr_, command.style.color);
        cairo_move_to(cr_, command.frame.x, command.frame.y);
        pango_cairo_show_layout(cr_, layout.get());
        cairo_new_path(cr_);
    }

    void operator()(const swiftui::ProgressBar& command) {
        const swiftui::Rect& frame = command.frame;
        if (!isDrawable(frame)) {
            return;
        }
        const double radius = frame.height / 2;
        setSource(cr_, command.track);
        roundedRectPath(cr_, frame, radius);
        cairo_fill(cr_);

        const double value = std::isnan(command.value) ? 0 : std::clamp(command.value, 0.0, 1.0);
        const double filled = frame.width * value;
        if (filled <= 0) {
            return;
        }
        setSource(cr_, command.tint);
        const double start = command.fillsFromRight ? frame.maxX() - filled : frame.x;
        roundedRectPath(cr_, {start, frame.y, filled, frame.height}, radius);
        cairo_fill(cr_);
    }

    void operator()(const swiftui::PushClip& command) {
        cairo_save(cr_);
        ++depth_;
        if (!isDrawable(command.frame)) {
            return; // the clip is skipped; what it holds is still drawn, each command guarded on its own
        }
        roundedRectPath(cr_, command.frame, command.cornerRadius);
        cairo_clip(cr_);
    }

    void operator()(const swiftui::PopClip&) {
        if (depth_ == 0) {
            return;
        }
        cairo_restore(cr_);
        --depth_;
    }

    void closeOpenClips() {
        for (; depth_ > 0; --depth_) {
            cairo_restore(cr_);
        }
    }

private:
    cairo_t* cr_;
    int depth_ = 0;
};

} // namespace

void paintDisplayList(cairo_t* cr, const swiftui::DisplayList& list) {
    Player player(cr);
    for (const swiftui::DisplayCommand& command : list.commands) {
        std::visit(player, command);
    }
    player.closeOpenClips();
}

void paintDisplayList(cairo_t* cr, const swiftui::DisplayList& list, const swiftui::Rect& area) {
    Player player(cr);
    for (const swiftui::DisplayCommand& command : list.commands) {
        const std::optional<swiftui::Rect> reach = swiftui::reach(command);
        if (!reach || swiftui::meets(*reach, area)) {
            std::visit(player, command);
        }
    }
    player.closeOpenClips();
}

cairo_status_t paintSurface(cairo_surface_t* surface, const swiftui::DisplayList& list, double scale) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paintDisplayList(cr, list);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return cairo_surface_status(surface);
}

} // namespace render
