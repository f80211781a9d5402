#include "platform/swiftui/Spacer.h"

#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace swiftui {

namespace detail {

namespace {

class SpacerElement final : public LayoutElement {
public:
    SpacerElement(std::optional<Axis> axis, double minLength) : axis_(axis), minLength_(minLength) {}

protected:
    std::string_view kind() const override { return "Spacer"; }

    bool yields(Axis axis) const override { return !axis_ || *axis_ == axis; }

    Size computeSize(ProposedSize proposal) override {
        const double width = std::max(minLength_, proposal.width.value_or(minLength_));
        const double height = std::max(minLength_, proposal.height.value_or(minLength_));
        if (!axis_) {
            return {width, height};
        }
        return *axis_ == Axis::horizontal ? Size{width, 0} : Size{0, height};
    }

    void placeContent(Rect, ProposedSize, LaidOutView&, DisplayList&) override {}

private:
    std::optional<Axis> axis_;
    double minLength_;
};

class SpacerNode final : public ViewNode {
public:
    explicit SpacerNode(double minLength) : minLength_(minLength) {}

    void build(const Environment&, BuildContext& context, ElementList& out) const override {
        out.add(std::make_unique<SpacerElement>(context.stackAxis, minLength_));
    }

private:
    double minLength_;
};

double cleanedMinimum(double length) {
    if (std::isnan(length) || length < 0) {
        return 0;
    }
    return std::min(length, kMaxLength);
}

} // namespace

} // namespace detail

Spacer::Spacer() : Spacer(0) {}

Spacer::Spacer(double minLength)
    : View(std::make_shared<const detail::SpacerNode>(detail::cleanedMinimum(minLength))) {}

} // namespace swiftui
