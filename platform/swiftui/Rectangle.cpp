#include "platform/swiftui/Rectangle.h"

#include "platform/swiftui/layout/LayoutElement.h"

namespace swiftui {

namespace detail {

namespace {

// A shape's size when nothing is proposed, as the platform's shapes do.
constexpr double kIdealShapeLength = 10;

class RectangleElement final : public LayoutElement {
public:
    explicit RectangleElement(Color color) : color_(cleanedColor(color)) {}

protected:
    std::string_view kind() const override { return "Rectangle"; }

    Size computeSize(ProposedSize proposal) override {
        return {proposal.width.value_or(kIdealShapeLength), proposal.height.value_or(kIdealShapeLength)};
    }

    void placeContent(Rect bounds, ProposedSize, LaidOutView&, DisplayList& list) override {
        if (bounds.width > 0 && bounds.height > 0) {
            list.commands.emplace_back(FillRect{bounds, color_});
        }
    }

private:
    Color color_;
};

class RectangleNode final : public ViewNode {
public:
    explicit RectangleNode(std::optional<Color> fill) : fill_(fill) {}

    void build(const Environment& environment, BuildContext&, ElementList& out) const override {
        out.add(std::make_unique<RectangleElement>(fill_.value_or(environment.foregroundStyle)));
    }

private:
    std::optional<Color> fill_;
};

} // namespace

} // namespace detail

Rectangle::Rectangle() : View(std::make_shared<const detail::RectangleNode>(std::nullopt)) {}

View Rectangle::fill(Color color) const {
    return View(std::make_shared<const detail::RectangleNode>(color));
}

} // namespace swiftui
