#pragma once

// Renders widget views the way the host does (real Pango text, the widget container) and reads the
// display list back: the texts as drawn, and the filled rectangles by colour.

#include "data/Snapshot.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/View.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "timeline/Entry.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::testing {

// A fixed clock: the sample and every footer count from here.
inline const foundation::Date kNow =
    foundation::Date::fromMillisecondsSince1970(1'760'520'600'000); // 2025-10-15T09:30Z

inline swiftui::DisplayList draw(const swiftui::View& view, widgetkit::WidgetFamily family) {
    static const render::PangoTextMeasurer measurer;
    swiftui::DisplayList list = widgetkit::renderWidget(view, family, kNow, measurer);
    // TESSARO_VIEW_DUMP=dir keeps a picture of what a test drew, to look at.
    if (const char* dir = std::getenv("TESSARO_VIEW_DUMP")) {
        static int counter = 0;
        render::writePng(list, 2, std::string(dir) + "/view-" + std::to_string(counter++) + ".png");
    }
    return list;
}

inline std::vector<swiftui::TextRun> texts(const swiftui::DisplayList& list) {
    std::vector<swiftui::TextRun> runs;
    for (const swiftui::DisplayCommand& command : list.commands) {
        if (const auto* run = std::get_if<swiftui::TextRun>(&command)) {
            runs.push_back(*run);
        }
    }
    return runs;
}

inline std::vector<std::string> textStrings(const swiftui::DisplayList& list) {
    std::vector<std::string> strings;
    for (const swiftui::TextRun& run : texts(list)) {
        strings.push_back(run.text);
    }
    return strings;
}

inline std::optional<swiftui::TextRun> findText(const swiftui::DisplayList& list, const std::string& text) {
    for (const swiftui::TextRun& run : texts(list)) {
        if (run.text == text) {
            return run;
        }
    }
    return std::nullopt;
}

// The filled rectangles of exactly that colour, in painting order.
inline std::vector<swiftui::Rect> rectsOf(const swiftui::DisplayList& list, swiftui::Color color) {
    std::vector<swiftui::Rect> frames;
    for (const swiftui::DisplayCommand& command : list.commands) {
        if (const auto* fill = std::get_if<swiftui::FillRect>(&command);
            fill != nullptr && fill->color == color) {
            frames.push_back(fill->frame);
        }
    }
    return frames;
}

inline std::vector<swiftui::ProgressBar> progressBars(const swiftui::DisplayList& list) {
    std::vector<swiftui::ProgressBar> bars;
    for (const swiftui::DisplayCommand& command : list.commands) {
        if (const auto* bar = std::get_if<swiftui::ProgressBar>(&command)) {
            bars.push_back(*bar);
        }
    }
    return bars;
}

inline std::optional<swiftui::Color> background(const swiftui::DisplayList& list) {
    for (const swiftui::DisplayCommand& command : list.commands) {
        if (const auto* fill = std::get_if<swiftui::FillRoundedRect>(&command)) {
            return fill->color;
        }
    }
    return std::nullopt;
}

inline Entry sampleEntry() {
    return Entry{kNow, Snapshot::preview()};
}

// A snapshot like the sample with other figures; the lists default to the sample's.
struct SnapshotChanges {
    double total = 2597.26;
    double forecast = 3097;
    std::optional<double> budget = std::nullopt;
    std::string month = "2026-10";
    std::optional<std::vector<double>> series = std::nullopt;
    std::optional<std::vector<Snapshot::Category>> categories = std::nullopt;
    std::optional<std::vector<Snapshot::Source>> sources = std::nullopt;
    bool sample = false;
};

inline Snapshot makeSnapshot(const SnapshotChanges& c) {
    const Snapshot base = Snapshot::preview();
    return Snapshot(kNow.addingTimeInterval(-(2 * 3600 + 5 * 60)), "USD", c.month, c.total, c.forecast, 2839,
                    c.budget, c.sample, c.series.value_or(base.series()),
                    c.categories.value_or(base.categories()), c.sources.value_or(base.sources()));
}

} // namespace tessaro::testing
