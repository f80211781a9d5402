#include "views/TotalView.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Bars.h"
#include "views/ColorHex.h"
#include "views/Empty.h"
#include "views/Eyebrow.h"
#include "views/Footer.h"
#include "views/Palette.h"

#include <algorithm>
#include <vector>

namespace tessaro {

using namespace swiftui;
using widgetkit::WidgetFamily;

namespace {

View smallLayout(const Snapshot& s) {
    return VStack(HorizontalAlignment::leading, 4,
                  {
                      Eyebrow("Spent in " + s.monthName()),
                      Text(s.money(s.total()))
                          .font(Font::system(30, Font::Weight::bold))
                          .foregroundStyle(Palette::bone())
                          .minimumScaleFactor(0.5)
                          .lineLimit(1),
                      // TRANSLATORS: %@ is the amount the month is forecast to end at ("$3,097"); one
                      // line in the small widget, so keep it short.
                      Text(LocalizedStringKey("On pace for %@", {s.money(s.forecast())}))
                          .font(Font::system(11))
                          .foregroundStyle(Palette::muted()),
                      Spacer(6),
                      Bars(s.series()).frame({.height = 26}),
                  });
}

View wideLayout(const Snapshot& s) {
    std::vector<View> column{
        Eyebrow("Spent in " + s.monthName()),
        Text(s.money(s.total(), Cents::on))
            .font(Font::system(34, Font::Weight::bold))
            .foregroundStyle(Palette::bone())
            .minimumScaleFactor(0.5)
            .lineLimit(1),
        Text(LocalizedStringKey("On pace for %@", {s.money(s.forecast())}))
            .font(Font::system(12))
            .foregroundStyle(Palette::muted()),
    };
    if (const std::optional<BudgetProgress> budget = budgetProgress(s)) {
        column.push_back(ProgressView(budget->value, 1).tint(budget->tint));
        // TRANSLATORS: %@ is the month's budget ("$3,000").
        column.push_back(Text(LocalizedStringKey("%@ budget", {s.money(*s.budget())}))
                             .font(Font::system(10))
                             .foregroundStyle(Palette::muted()));
    }
    column.push_back(Spacer(0));
    column.push_back(Footer(s));

    return HStack(VerticalAlignment::top, 16,
                  {
                      VStack(HorizontalAlignment::leading, 4, std::move(column)),
                      Bars(s.series()).frame({.maxWidth = infinity}),
                  });
}

} // namespace

std::optional<BudgetProgress> budgetProgress(const Snapshot& snapshot) {
    const std::optional<double> budget = snapshot.budget();
    if (!budget || !(*budget > 0)) {
        return std::nullopt;
    }
    // No lower bound: a negative quotient goes to the bar as it is, and the bar pins it.
    const double value = std::min(snapshot.total() / *budget, 1.0);
    const Color tint = snapshot.forecast() > *budget ? colorFromHex("#e8622a") : Palette::lime();
    return BudgetProgress{value, tint};
}

View TotalView::body(const Environment& environment) const {
    View content;
    if (!entry.snapshot) {
        content = Empty();
    } else if (size.value_or(environment.widgetFamily) == WidgetFamily::systemSmall) {
        content = smallLayout(*entry.snapshot);
    } else {
        content = wideLayout(*entry.snapshot);
    }
    return Group({content}).containerBackground(Palette::ink(), ContainerBackgroundPlacement::widget);
}

} // namespace tessaro
