#include "platform/swiftui/ZStack.h"

#include "platform/swiftui/layout/LayoutElement.h"

namespace swiftui {

namespace detail {

namespace {

class ZStackElement final : public LayoutElement {
public:
    ZStackElement(Alignment alignment, ElementList children)
        : alignment_(alignment), children_(std::move(children)) {}

protected:
    std::string_view kind() const override { return "ZStack"; }
    Size computeSize(ProposedSize proposal) override { return overlaidSize(children_, proposal); }
    bool retimeContent(foundation::Date now) override { return retimeEach(children_, now); }
    void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) override {
        placeOverlaid(children_, bounds, proposal, alignment_, node, list);
    }

private:
    Alignment alignment_;
    ElementList children_;
};

class ZStackNode final : public ViewNode {
public:
    ZStackNode(Alignment alignment, std::vector<View> children)
        : alignment_(alignment), children_(std::move(children)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        ElementList built;
        const auto axis = context.stackAxis;
        context.stackAxis.reset();
        for (const View& child : children_) {
            buildView(child, environment, context, built);
        }
        context.stackAxis = axis;
        out.add(std::make_unique<ZStackElement>(alignment_, std::move(built)));
    }

private:
    Alignment alignment_;
    std::vector<View> children_;
};

} // namespace

} // namespace detail

ZStack::ZStack(std::vector<View> children) : ZStack(Alignment::center, std::move(children)) {}

ZStack::ZStack(Alignment alignment, std::vector<View> children)
    : View(std::make_shared<const detail::ZStackNode>(alignment, std::move(children))) {}

} // namespace swiftui
