#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace swiftui::detail {

namespace {

std::optional<double> cleanedLength(std::optional<double> length) {
    if (!length) {
        return std::nullopt;
    }
    if (std::isnan(*length) || *length < 0) {
        return 0.0;
    }
    return length;
}

double cleanedAnswer(double length) {
    return std::isnan(length) || length < 0 ? 0.0 : length;
}

double alignedOffset(double free, bool atStart, bool atEnd) {
    if (atStart) {
        return 0;
    }
    return atEnd ? free : free / 2;
}

} // namespace

ProposedSize cleaned(ProposedSize proposal) {
    return {cleanedLength(proposal.width), cleanedLength(proposal.height)};
}

Size cleaned(Size size) {
    return {cleanedAnswer(size.width), cleanedAnswer(size.height)};
}

double finiteLength(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -kMaxLength, kMaxLength);
}

Rect finiteRect(Rect rect) {
    return {finiteLength(rect.x), finiteLength(rect.y), std::max(0.0, finiteLength(rect.width)),
            std::max(0.0, finiteLength(rect.height))};
}

double canvasLength(double length) {
    return std::isfinite(length) && length > 0 ? length : 0;
}

Color cleanedColor(Color color) {
    const auto unit = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
    return {unit(color.red), unit(color.green), unit(color.blue), unit(color.opacity)};
}

Point aligned(Size size, Rect bounds, Alignment alignment) {
    const double x =
        alignedOffset(bounds.width - size.width, alignment.horizontal == HorizontalAlignment::leading,
                      alignment.horizontal == HorizontalAlignment::trailing);
    const double y = alignedOffset(bounds.height - size.height, alignment.vertical == VerticalAlignment::top,
                                   alignment.vertical == VerticalAlignment::bottom);
    return {bounds.x + x, bounds.y + y};
}

Size LayoutElement::sizeThatFits(ProposedSize proposal) {
    proposal = cleaned(proposal);
    for (const auto& [asked, answer] : cache_) {
        if (asked == proposal) {
            return answer;
        }
    }
    const Size size = cleaned(computeSize(proposal));
    if (cache_.size() < kCacheSize) {
        cache_.emplace_back(proposal, size);
    } else {
        cache_[nextSlot_] = {proposal, size};
        nextSlot_ = (nextSlot_ + 1) % kCacheSize;
    }
    return size;
}

bool LayoutElement::retime(foundation::Date now) {
    if (!retimeContent(now)) {
        return false;
    }
    cache_.clear();
    nextSlot_ = 0;
    return true;
}

bool retimeEach(ElementList& elements, foundation::Date now) {
    bool changed = false;
    for (auto& element : elements.elements()) {
        changed = element->retime(now) || changed;
    }
    return changed;
}

void LayoutElement::place(Rect bounds, ProposedSize proposal, LaidOutView& parent, DisplayList& list) {
    LaidOutView node;
    node.kind = std::string(kind());
    node.frame = finiteRect(bounds);
    node.identifier = identifier_;
    placeContent(node.frame, cleaned(proposal), node, list);
    parent.children.push_back(std::move(node));
}

Size overlaidSize(ElementList& elements, ProposedSize proposal) {
    Size size;
    for (auto& element : elements.elements()) {
        const Size child = element->sizeThatFits(proposal);
        size.width = std::max(size.width, child.width);
        size.height = std::max(size.height, child.height);
    }
    return size;
}

void placeOverlaid(ElementList& elements, Rect bounds, ProposedSize proposal, Alignment alignment,
                   LaidOutView& node, DisplayList& list) {
    for (auto& element : elements.elements()) {
        const Size child = element->sizeThatFits(proposal);
        const Point origin = aligned(child, bounds, alignment);
        element->place({origin.x, origin.y, child.width, child.height}, proposal, node, list);
    }
}

} // namespace swiftui::detail
