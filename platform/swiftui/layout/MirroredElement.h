#pragma once

#include "platform/swiftui/layout/LayoutElement.h"

#include <memory>

namespace swiftui::detail {

// Where the layout direction changes (the root of a right-to-left layout, or a view whose environment
// turns the direction around): the element inside is sized and placed as it would be left to right,
// then everything it placed is mirrored across its own bounds. Sizes never depend on the direction,
// so the lengths each view gets are the same either way; only positions along x change.
class MirroredElement final : public LayoutElement {
public:
    explicit MirroredElement(std::unique_ptr<LayoutElement> inner) : inner_(std::move(inner)) {}

    void place(Rect bounds, ProposedSize proposal, LaidOutView& parent, DisplayList& list) override;

protected:
    std::string_view kind() const override { return "mirrored"; }
    Size computeSize(ProposedSize proposal) override { return inner_->sizeThatFits(proposal); }
    void placeContent(Rect, ProposedSize, LaidOutView&, DisplayList&) override {}
    bool retimeContent(foundation::Date now) override { return inner_->retime(now); }

private:
    std::unique_ptr<LayoutElement> inner_;
};

// Every element of `elements` wrapped so that it is mirrored.
ElementList mirrored(ElementList elements);

} // namespace swiftui::detail
