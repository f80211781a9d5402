#include "platform/swiftui/FrameParameters.h"
#include "platform/swiftui/View.h"
#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace swiftui::detail {

namespace {

// The bounds of a frame on one axis, cleaned so that layout never sees NaN, a negative length or a
// maximum below the minimum.
struct AxisBounds {
    std::optional<double> fixed;
    std::optional<double> minimum;
    std::optional<double> ideal;
    std::optional<double> maximum;

    // What the frame proposes its content on this axis.
    std::optional<double> childProposal(std::optional<double> proposed) const {
        if (fixed) {
            return fixed;
        }
        std::optional<double> length = proposed ? proposed : ideal;
        if (!length) {
            return std::nullopt;
        }
        if (minimum && *minimum > *length) {
            length = minimum;
        }
        if (maximum && *maximum < *length) {
            length = maximum;
        }
        return length;
    }

    // The frame's own length, given the content's: the offered length clamped to the bounds when the
    // bounds allow more than the content, the content's length otherwise.
    double length(std::optional<double> childProposed, double child) const {
        if (fixed) {
            return *fixed;
        }
        const double offered = childProposed ? *childProposed : child;
        double result = child;
        if (minimum) {
            result = std::max(*minimum, std::min(result, offered));
        }
        if (maximum) {
            result = std::min(*maximum, std::max(result, offered));
        }
        return result;
    }
};

enum class Infinity { kept, capped };

std::optional<double> cleanedBound(std::optional<double> value, Infinity treatment) {
    if (!value || std::isnan(*value)) {
        return std::nullopt;
    }
    double length = std::max(0.0, *value);
    if (treatment == Infinity::capped && std::isinf(length)) {
        length = kMaxLength;
    }
    return length;
}

// A fixed length that is not a number draws nothing rather than taking whatever is offered: a bar
// computed from a broken share stays empty instead of showing full.
std::optional<double> cleanedFixed(std::optional<double> value) {
    if (value && std::isnan(*value)) {
        return 0.0;
    }
    return cleanedBound(value, Infinity::capped);
}

AxisBounds axisBounds(std::optional<double> fixed, std::optional<double> minimum, std::optional<double> ideal,
                      std::optional<double> maximum) {
    AxisBounds bounds{cleanedFixed(fixed), cleanedBound(minimum, Infinity::capped),
                      cleanedBound(ideal, Infinity::capped), cleanedBound(maximum, Infinity::kept)};
    if (bounds.minimum && bounds.maximum && *bounds.maximum < *bounds.minimum) {
        bounds.maximum = bounds.minimum;
    }
    return bounds;
}

class FrameElement final : public LayoutElement {
public:
    FrameElement(const FrameParameters& frame, std::unique_ptr<LayoutElement> content)
        : horizontal_(axisBounds(frame.width, frame.minWidth, frame.idealWidth, frame.maxWidth)),
          vertical_(axisBounds(frame.height, frame.minHeight, frame.idealHeight, frame.maxHeight)),
          alignment_(frame.alignment), content_(std::move(content)) {}

protected:
    std::string_view kind() const override { return "frame"; }

    // A frame that only sets an unlimited maximum on the axis, around nothing or around a flexible
    // space, wants only what is left.
    bool yields(Axis axis) const override {
        const AxisBounds& bounds = axis == Axis::horizontal ? horizontal_ : vertical_;
        const bool onlyUnlimited =
            !bounds.fixed && !bounds.ideal && bounds.maximum && std::isinf(*bounds.maximum);
        return onlyUnlimited && (!content_ || content_->yields(axis));
    }

    Size computeSize(ProposedSize proposal) override {
        const ProposedSize child = childProposal(proposal);
        const Size content = contentSize(child);
        return {horizontal_.length(child.width, content.width),
                vertical_.length(child.height, content.height)};
    }

    bool retimeContent(foundation::Date now) override { return content_ && content_->retime(now); }

    void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) override {
        if (!content_) {
            return;
        }
        const ProposedSize child = childProposal(proposal);
        const Size content = contentSize(child);
        const Point origin = aligned(content, bounds, alignment_);
        content_->place({origin.x, origin.y, content.width, content.height}, child, node, list);
    }

private:
    ProposedSize childProposal(ProposedSize proposal) const {
        return {horizontal_.childProposal(proposal.width), vertical_.childProposal(proposal.height)};
    }

    Size contentSize(ProposedSize child) { return content_ ? content_->sizeThatFits(child) : Size{}; }

    AxisBounds horizontal_;
    AxisBounds vertical_;
    Alignment alignment_;
    std::unique_ptr<LayoutElement> content_;
};

class FrameNode final : public ViewNode {
public:
    FrameNode(View content, const FrameParameters& frame) : content_(std::move(content)), frame_(frame) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        ElementList built;
        const auto axis = context.stackAxis;
        context.stackAxis.reset();
        buildView(content_, environment, context, built);
        context.stackAxis = axis;
        if (built.empty()) {
            // A frame around nothing is still a blank of that size.
            out.add(std::make_unique<FrameElement>(frame_, nullptr));
            return;
        }
        // As on a group, the frame applies to each of the content's elements.
        for (auto& element : built.elements()) {
            out.add(std::make_unique<FrameElement>(frame_, std::move(element)));
        }
    }

private:
    View content_;
    FrameParameters frame_;
};

} // namespace

View framed(View content, const FrameParameters& frame) {
    return View(std::make_shared<const FrameNode>(std::move(content), frame));
}

} // namespace swiftui::detail
