#include "bench/layout/MediumTree.h"

#include "platform/swiftui/SwiftUI.h"

#include <algorithm>
#include <ranges>
#include <string>
#include <vector>

namespace swiftui::bench {

namespace {

constexpr Color kInk{28 / 255.0, 27 / 255.0, 25 / 255.0, 1};
constexpr Color kBone{235 / 255.0, 234 / 255.0, 230 / 255.0, 1};
constexpr Color kMuted{141 / 255.0, 138 / 255.0, 132 / 255.0, 1};
constexpr Color kLime{201 / 255.0, 242 / 255.0, 122 / 255.0, 1};

struct Label : Modifiers<Label> {
    std::string text;
    explicit Label(std::string text) : text(std::move(text)) {}
    View body(const Environment&) const {
        return Text(text).font(Font::system(9, Font::Weight::semibold)).tracking(1.1).foregroundStyle(kLime);
    }
};

struct ListRow : Modifiers<ListRow> {
    Color color;
    std::string name;
    std::string amount;
    double share;
    ListRow(Color color, std::string name, std::string amount, double share)
        : color(color), name(std::move(name)), amount(std::move(amount)), share(share) {}

    View body(const Environment&) const {
        const double fraction = share;
        const Color fill = color;
        return VStack(
            HorizontalAlignment::leading, 3,
            {HStack(VerticalAlignment::center, 6,
                    {Rectangle().fill(color).frame({.width = 7, .height = 7}),
                     Text(name).font(Font::system(12)).foregroundStyle(kBone).lineLimit(1), Spacer(),
                     Text(amount)
                         .font(Font::system(12, Font::Weight::semibold))
                         .foregroundStyle(kBone)
                         .monospacedDigit()}),
             GeometryReader([fraction, fill](const GeometryProxy& geometry) -> View {
                 return ZStack(Alignment::leading,
                               {Rectangle().fill(kBone.opacityTimes(0.1)),
                                Rectangle().fill(fill).frame({.width = geometry.size.width * fraction})});
             }).frame({.height = 3})});
    }
};

struct DailyBars : Modifiers<DailyBars> {
    std::vector<double> values;
    explicit DailyBars(std::vector<double> values) : values(std::move(values)) {}

    View body(const Environment&) const {
        const std::vector<double> amounts = values;
        return GeometryReader([amounts](const GeometryProxy& geometry) -> View {
            const double peak = std::max(1.0, amounts.empty() ? 1.0 : *std::ranges::max_element(amounts));
            return HStack(VerticalAlignment::bottom, 3,
                          {ForEach(std::views::iota(std::size_t{0}, amounts.size()), [&](std::size_t i) {
                              const bool last = i + 1 == amounts.size();
                              return Rectangle()
                                  .fill(last ? kLime : kBone.opacityTimes(0.28))
                                  .frame({.height = std::max(3.0, amounts[i] * geometry.size.height / peak)});
                          })});
        });
    }
};

} // namespace

View mediumTree() {
    const std::vector<double> series{62, 71, 58, 90, 84, 77, 110, 96, 88, 102, 93, 120, 105, 98};
    const View column = VStack(
        HorizontalAlignment::leading, 4,
        {Label("SPENT IN OCTOBER"),
         Text("$2,597.26")
             .font(Font::system(34, Font::Weight::bold))
             .foregroundStyle(kBone)
             .minimumScaleFactor(0.5)
             .lineLimit(1),
         Text(LocalizedStringKey("On pace for %@", {"$3,097"}))
             .font(Font::system(12))
             .foregroundStyle(kMuted),
         ProgressView(2597.26 / 3000).tint(kLime),
         Text(LocalizedStringKey("%@ budget", {"$3,000"})).font(Font::system(10)).foregroundStyle(kMuted),
         Spacer(0),
         HStack(VerticalAlignment::center, 4,
                {Text(LocalizedStringKey("Sample data ·")), Text("2 hr, 5 min"),
                 Text(LocalizedStringKey("ago"))})
             .font(Font::system(9))
             .foregroundStyle(kMuted)});
    const View side = VStack(HorizontalAlignment::leading, 6,
                             {ListRow({0.91, 0.38, 0.16, 1}, "Anthropic", "$1,034", 1),
                              ListRow({0.3, 0.6, 0.9, 1}, "AWS", "$827", 0.7998),
                              DailyBars(series).frame({.maxWidth = infinity})});
    return Group({HStack(VerticalAlignment::top, 16, {column, side})})
        .containerBackground(kInk, ContainerBackgroundPlacement::widget);
}

} // namespace swiftui::bench
