#include "platform/swiftui/HStack.h"
#include "platform/swiftui/VStack.h"
#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace swiftui {

namespace detail {

namespace {

constexpr double kDefaultSpacing = 8;

enum class CrossAlignment { start, center, end };

// A stack along one axis. "Main" is the stack's axis, "cross" the other one.
class StackElement final : public LayoutElement {
public:
    StackElement(Axis axis, CrossAlignment alignment, double spacing, ElementList children)
        : axis_(axis), alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}

protected:
    std::string_view kind() const override { return axis_ == Axis::horizontal ? "HStack" : "VStack"; }

    Size computeSize(ProposedSize proposal) override { return distribute(proposal).size; }
    bool retimeContent(foundation::Date now) override { return retimeEach(children_, now); }

    void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) override {
        const Distribution distribution = distribute(proposal);
        auto& children = children_.elements();
        double cursor = main(bounds.origin());
        const double crossStart = cross(bounds.origin());
        const double crossLength = cross(bounds.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Size size = distribution.sizes[i];
            const double free = crossLength - cross(size);
            const double offset = alignment_ == CrossAlignment::start ? 0
                                  : alignment_ == CrossAlignment::end ? free
                                                                      : free / 2;
            const Point origin = point(cursor, crossStart + offset);
            children[i]->place({origin.x, origin.y, size.width, size.height}, distribution.proposals[i], node,
                               list);
            cursor += main(size) + spacing_;
        }
    }

private:
    struct Distribution {
        std::vector<ProposedSize> proposals;
        std::vector<Size> sizes;
        Size size;
    };

    double main(Size size) const { return axis_ == Axis::horizontal ? size.width : size.height; }
    double cross(Size size) const { return axis_ == Axis::horizontal ? size.height : size.width; }
    double main(Point point) const { return axis_ == Axis::horizontal ? point.x : point.y; }
    double cross(Point point) const { return axis_ == Axis::horizontal ? point.y : point.x; }
    std::optional<double> main(ProposedSize size) const {
        return axis_ == Axis::horizontal ? size.width : size.height;
    }
    std::optional<double> cross(ProposedSize size) const {
        return axis_ == Axis::horizontal ? size.height : size.width;
    }
    Point point(double mainValue, double crossValue) const {
        return axis_ == Axis::horizontal ? Point{mainValue, crossValue} : Point{crossValue, mainValue};
    }
    ProposedSize proposal(std::optional<double> mainValue, std::optional<double> crossValue) const {
        return axis_ == Axis::horizontal ? ProposedSize{mainValue, crossValue}
                                         : ProposedSize{crossValue, mainValue};
    }

    // The stack's rule: every child is asked for its smallest and largest length along the axis. The
    // children that need room come first: from the least flexible to the most, each is offered an
    // equal share of the length still free (less the minimums of the flexible spaces) and takes what it
    // takes out of it. The flexible spaces then share what is left the same way, so a text beside a
    // spacer has the whole line before the spacer takes the rest.
    Distribution distribute(ProposedSize proposed) {
        auto& children = children_.elements();
        const std::size_t count = children.size();
        Distribution result{std::vector<ProposedSize>(count), std::vector<Size>(count), {}};
        if (count == 0) {
            return result;
        }
        const std::optional<double> offered = main(proposed);
        const std::optional<double> crossOffered = cross(proposed);
        const double totalSpacing = spacing_ * static_cast<double>(count - 1);

        if (!offered || std::isinf(*offered)) {
            // An ideal or an unlimited proposal passes to every child as it is.
            for (std::size_t i = 0; i < count; ++i) {
                result.proposals[i] = proposal(offered, crossOffered);
                result.sizes[i] = children[i]->sizeThatFits(result.proposals[i]);
            }
        } else {
            std::vector<double> flexibility(count);
            // The children that need room, then the flexible spaces, each part in the stack's order.
            std::vector<std::size_t> order;
            order.reserve(count);
            double spacesMinimum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const double least = main(children[i]->sizeThatFits(proposal(0.0, crossOffered)));
                const double most = main(children[i]->sizeThatFits(proposal(infinity, crossOffered)));
                const double difference = most - least;
                flexibility[i] = std::isnan(difference) ? infinity : difference;
                if (children[i]->yields(axis_)) {
                    spacesMinimum += least;
                } else {
                    order.push_back(i);
                }
            }
            const std::size_t needing = order.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (children[i]->yields(axis_)) {
                    order.push_back(i);
                }
            }
            const auto spaces = order.begin() + static_cast<std::ptrdiff_t>(needing);
            const double left = offerInTurn(order.begin(), spaces, flexibility,
                                            *offered - totalSpacing - spacesMinimum, crossOffered, result);
            offerInTurn(spaces, order.end(), flexibility, left + spacesMinimum, crossOffered, result);
        }

        double mainLength = totalSpacing;
        double crossLength = 0;
        for (const Size& size : result.sizes) {
            mainLength += main(size);
            crossLength = std::max(crossLength, cross(size));
        }
        result.size =
            axis_ == Axis::horizontal ? Size{mainLength, crossLength} : Size{crossLength, mainLength};
        return result;
    }

    // Offers each child of [first, last), from the least flexible to the most, an equal share of
    // `remaining`; returns what is left.
    double offerInTurn(std::vector<std::size_t>::iterator first, std::vector<std::size_t>::iterator last,
                       const std::vector<double>& flexibility, double remaining,
                       std::optional<double> crossOffered, Distribution& result) {
        auto& children = children_.elements();
        std::stable_sort(first, last,
                         [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
        for (auto it = first; it != last; ++it) {
            const std::size_t i = *it;
            const double share = std::max(0.0, remaining / static_cast<double>(last - it));
            result.proposals[i] = proposal(share, crossOffered);
            result.sizes[i] = children[i]->sizeThatFits(result.proposals[i]);
            remaining -= main(result.sizes[i]);
        }
        return remaining;
    }

    Axis axis_;
    CrossAlignment alignment_;
    double spacing_;
    ElementList children_;
};

class StackNode final : public ViewNode {
public:
    StackNode(Axis axis, CrossAlignment alignment, std::optional<double> spacing, std::vector<View> children)
        : axis_(axis), alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        ElementList built;
        const auto axis = context.stackAxis;
        context.stackAxis = axis_;
        for (const View& child : children_) {
            buildView(child, environment, context, built);
        }
        context.stackAxis = axis;
        out.add(std::make_unique<StackElement>(axis_, alignment_, cleanedSpacing(), std::move(built)));
    }

private:
    // Spacing that is not a finite length would make every position meaningless; it counts as none.
    // A negative spacing overlaps the children, as the platform's does.
    double cleanedSpacing() const {
        if (!spacing_) {
            return kDefaultSpacing;
        }
        return std::isfinite(*spacing_) ? finiteLength(*spacing_) : 0;
    }

    Axis axis_;
    CrossAlignment alignment_;
    std::optional<double> spacing_;
    std::vector<View> children_;
};

CrossAlignment crossAlignment(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::leading:
        return CrossAlignment::start;
    case HorizontalAlignment::trailing:
        return CrossAlignment::end;
    case HorizontalAlignment::center:
        break;
    }
    return CrossAlignment::center;
}

CrossAlignment crossAlignment(VerticalAlignment alignment) {
    switch (alignment) {
    case VerticalAlignment::top:
        return CrossAlignment::start;
    case VerticalAlignment::bottom:
        return CrossAlignment::end;
    case VerticalAlignment::center:
        break;
    }
    return CrossAlignment::center;
}

View stack(Axis axis, CrossAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View(std::make_shared<const StackNode>(axis, alignment, spacing, std::move(children)));
}

} // namespace

} // namespace detail

VStack::VStack(std::vector<View> children) : VStack(HorizontalAlignment::center, std::move(children)) {}

VStack::VStack(HorizontalAlignment alignment, std::vector<View> children)
    : View(detail::stack(Axis::vertical, detail::crossAlignment(alignment), std::nullopt,
                         std::move(children))) {}

VStack::VStack(HorizontalAlignment alignment, double spacing, std::vector<View> children)
    : View(detail::stack(Axis::vertical, detail::crossAlignment(alignment), spacing, std::move(children))) {}

HStack::HStack(std::vector<View> children) : HStack(VerticalAlignment::center, std::move(children)) {}

HStack::HStack(VerticalAlignment alignment, std::vector<View> children)
    : View(detail::stack(Axis::horizontal, detail::crossAlignment(alignment), std::nullopt,
                         std::move(children))) {}

HStack::HStack(VerticalAlignment alignment, double spacing, std::vector<View> children)
    : View(detail::stack(Axis::horizontal, detail::crossAlignment(alignment), spacing, std::move(children))) {
}

} // namespace swiftui
