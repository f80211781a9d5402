#include "platform/swiftui/layout/MirroredElement.h"

#include <type_traits>
#include <variant>

namespace swiftui::detail {

namespace {

// `rect` reflected across the vertical centre line of `bounds`.
Rect reflected(Rect rect, Rect bounds) {
    rect.x = finiteLength(bounds.x + bounds.maxX() - rect.maxX());
    return rect;
}

void reflect(LaidOutView& node, Rect bounds) {
    node.frame = reflected(node.frame, bounds);
    for (LaidOutView& child : node.children) {
        reflect(child, bounds);
    }
}

void reflect(DisplayCommand& command, Rect bounds) {
    std::visit(
        [bounds](auto& drawn) {
            using Drawn = std::decay_t<decltype(drawn)>;
            if constexpr (!std::is_same_v<Drawn, PopClip>) {
                drawn.frame = reflected(drawn.frame, bounds);
            }
            if constexpr (std::is_same_v<Drawn, ProgressBar>) {
                drawn.fillsFromRight = !drawn.fillsFromRight;
            }
        },
        command);
}

} // namespace

void MirroredElement::place(Rect bounds, ProposedSize proposal, LaidOutView& parent, DisplayList& list) {
    if (inner_->identifier().empty()) {
        inner_->setIdentifier(identifier());
    }
    const std::size_t firstNode = parent.children.size();
    const std::size_t firstCommand = list.commands.size();
    inner_->place(bounds, proposal, parent, list);
    bounds = finiteRect(bounds);
    for (std::size_t i = firstNode; i < parent.children.size(); ++i) {
        reflect(parent.children[i], bounds);
    }
    for (std::size_t i = firstCommand; i < list.commands.size(); ++i) {
        reflect(list.commands[i], bounds);
    }
}

ElementList mirrored(ElementList elements) {
    ElementList wrapped;
    for (auto& element : elements.elements()) {
        wrapped.add(std::make_unique<MirroredElement>(std::move(element)));
    }
    return wrapped;
}

} // namespace swiftui::detail
