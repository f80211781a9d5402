#include "views/CategoriesView.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Empty.h"
#include "views/ListHeader.h"
#include "views/Palette.h"
#include "views/Row.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace tessaro {

using namespace swiftui;

namespace {

constexpr std::size_t kMaximumRows = 4;

View list(const Snapshot& s) {
    const std::span<const Snapshot::Category> shown(s.categories().data(),
                                                    std::min(s.categories().size(), kMaximumRows));
    return VStack(HorizontalAlignment::leading, 7,
                  {
                      ListHeader("By category · ", s),
                      ForEach(shown, &Snapshot::Category::id,
                              [&s](const Snapshot::Category& category) {
                                  // Against the month's total, so the rows add up to one bar at most;
                                  // a total that is not above 0 gives empty bars.
                                  const double share = s.total() > 0 ? category.total() / s.total() : 0;
                                  return Row(category.color(), category.name(), s.money(category.total()),
                                             share);
                              }),
                      Spacer(0),
                  });
}

} // namespace

View CategoriesView::body(const Environment& /*environment*/) const {
    const bool empty = !entry.snapshot || entry.snapshot->categories().empty();
    return Group({empty ? View(Empty()) : list(*entry.snapshot)})
        .containerBackground(Palette::ink(), ContainerBackgroundPlacement::widget);
}

} // namespace tessaro
