#include "views/SourcesView.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Empty.h"
#include "views/Footer.h"
#include "views/ListHeader.h"
#include "views/Palette.h"
#include "views/Row.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace tessaro {

using namespace swiftui;
using widgetkit::WidgetFamily;

namespace {

View list(const Snapshot& s, bool large) {
    const std::size_t maximumRows = large ? 8 : 3;
    const std::span<const Snapshot::Source> shown(s.sources().data(),
                                                  std::min(s.sources().size(), maximumRows));
    // The first source is the scale, whatever its rank; never below 1.
    const double divisor = std::max(s.sources().front().total(), 1.0);

    std::vector<View> children{
        ListHeader("Top sources · ", s),
        ForEach(shown, &Snapshot::Source::id,
                [&](const Snapshot::Source& source) {
                    return Row(source.color(), source.name(), s.money(source.total()),
                               source.total() / divisor);
                }),
        Spacer(0),
    };
    if (large) {
        children.push_back(Footer(s));
    }
    return VStack(HorizontalAlignment::leading, large ? 12 : 7, std::move(children));
}

} // namespace

View SourcesView::body(const Environment& environment) const {
    const bool empty = !entry.snapshot || entry.snapshot->sources().empty();
    const bool large = size.value_or(environment.widgetFamily) == WidgetFamily::systemLarge;
    return Group({empty ? View(Empty()) : list(*entry.snapshot, large)})
        .containerBackground(Palette::ink(), ContainerBackgroundPlacement::widget);
}

} // namespace tessaro
