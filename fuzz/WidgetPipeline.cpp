#include "fuzz/WidgetPipeline.h"

#include "data/SnapshotDecoder.h"
#include "data/SnapshotJson.h"
#include "platform/foundation/ISO8601.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "views/CategoriesView.h"
#include "views/SourcesView.h"
#include "views/TotalView.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace tessaro::fuzz {

namespace {

using widgetkit::WidgetFamily;

std::optional<Snapshot> decoded(std::string_view bytes) {
    const DateReader readDate = [](std::string_view text) {
        return foundation::dateFromInternetDateTime(text);
    };
    auto result = decodeSnapshot(bytes, readDate);
    if (auto* snapshot = std::get_if<Snapshot>(&result)) {
        return std::move(*snapshot);
    }
    return std::nullopt;
}

} // namespace

bool runDecoder(std::string_view bytes) {
    const std::optional<Snapshot> snapshot = decoded(bytes);
    if (!snapshot) {
        return false;
    }
    // The JSON form keeps the date to the millisecond; written again, what it reads back as is the
    // same text.
    const std::string written = snapshotJson(*snapshot).dump();
    const std::optional<Snapshot> back = decoded(written);
    if (!back || snapshotJson(*back).dump() != written ||
        std::abs(back->updatedAt().timeIntervalSince(snapshot->updatedAt())) >= 0.001) {
        std::abort();
    }
    return true;
}

bool runWidgetPipeline(std::string_view bytes) {
    std::optional<Snapshot> snapshot = decoded(bytes);
    if (!snapshot) {
        return false;
    }
    // A fixed clock a little after the figures' time, so the footers show an elapsed time.
    const foundation::Date now = *foundation::dateFromInternetDateTime("2026-10-15T11:35:00.000Z");
    const Entry entry{now, std::move(snapshot)};
    static const render::PangoTextMeasurer measurer;
    const std::pair<swiftui::View, WidgetFamily> placements[] = {
        {TotalView(entry), WidgetFamily::systemSmall},       {TotalView(entry), WidgetFamily::systemMedium},
        {CategoriesView(entry), WidgetFamily::systemMedium}, {SourcesView(entry), WidgetFamily::systemMedium},
        {SourcesView(entry), WidgetFamily::systemLarge},
    };
    for (const auto& [view, family] : placements) {
        const swiftui::DisplayList list = widgetkit::renderWidget(view, family, now, measurer);
        // One pixel a point: the same commands as any scale, a quarter of the pixels to encode.
        if (!render::pngData(list, 1) || !render::svgData(list)) {
            std::abort();
        }
    }
    return true;
}

} // namespace tessaro::fuzz
