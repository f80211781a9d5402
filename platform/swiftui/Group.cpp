#include "platform/swiftui/Group.h"

#include "platform/swiftui/layout/LayoutElement.h"

namespace swiftui {

namespace detail {

namespace {

// Builds its children straight into the parent's list: a group has no element of its own.
class GroupNode final : public ViewNode {
public:
    explicit GroupNode(std::vector<View> children) : children_(std::move(children)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        for (const View& child : children_) {
            buildView(child, environment, context, out);
        }
    }

private:
    std::vector<View> children_;
};

} // namespace

} // namespace detail

Group::Group(std::vector<View> children)
    : View(std::make_shared<const detail::GroupNode>(std::move(children))) {}

} // namespace swiftui
