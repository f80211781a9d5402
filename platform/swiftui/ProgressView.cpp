#include "platform/swiftui/ProgressView.h"

#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace swiftui {

namespace detail {

namespace {

constexpr double kBarHeight = 4;
// The track is the tint, faint.
constexpr double kTrackOpacity = 0.25;
// The platform's accent colour, for a bar without a tint.
constexpr Color kAccent{0, 122.0 / 255.0, 1, 1};

// value ÷ total pinned to 0…1; anything that is not a number, or a total that is not above 0, is 0.
double fraction(double value, double total) {
    if (!(total > 0) || std::isnan(value)) {
        return 0;
    }
    const double quotient = value / total;
    return std::isnan(quotient) ? 0 : std::clamp(quotient, 0.0, 1.0);
}

class ProgressElement final : public LayoutElement {
public:
    ProgressElement(double fraction, Color tint) : fraction_(fraction), tint_(cleanedColor(tint)) {}

protected:
    std::string_view kind() const override { return "ProgressView"; }

    Size computeSize(ProposedSize proposal) override { return {proposal.width.value_or(0), kBarHeight}; }

    void placeContent(Rect bounds, ProposedSize, LaidOutView&, DisplayList& list) override {
        list.commands.emplace_back(ProgressBar{bounds, fraction_, tint_, tint_.opacityTimes(kTrackOpacity)});
    }

private:
    double fraction_;
    Color tint_;
};

class ProgressNode final : public ViewNode {
public:
    explicit ProgressNode(double fraction) : fraction_(fraction) {}

    void build(const Environment& environment, BuildContext&, ElementList& out) const override {
        out.add(std::make_unique<ProgressElement>(fraction_, environment.tint.value_or(kAccent)));
    }

private:
    double fraction_;
};

} // namespace

} // namespace detail

ProgressView::ProgressView(double value, double total)
    : View(std::make_shared<const detail::ProgressNode>(detail::fraction(value, total))) {}

} // namespace swiftui
