#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/Alignment.h"
#include "platform/swiftui/Color.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/LaidOutView.h"
#include "platform/swiftui/ProposedSize.h"
#include "platform/swiftui/TextMeasurer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swiftui::detail {

// A built view, ready for layout: it chooses a size for a proposal, then, given its place, writes its
// laid-out node and its drawing commands. Elements are built once per view tree; a kept layout moves
// their clock (`retime`) and places them again.
class LayoutElement {
public:
    virtual ~LayoutElement() = default;

    // The size this element takes for `proposal`. The proposal is cleaned first (NaN and negative
    // lengths count as 0) and the answer is never negative or NaN; it is infinite only for an
    // infinite proposal. Answers are remembered, since stacks ask each child several times.
    Size sizeThatFits(ProposedSize proposal);

    // Puts the element at `bounds` (the size it chose for `proposal`), recording it under `parent`.
    virtual void place(Rect bounds, ProposedSize proposal, LaidOutView& parent, DisplayList& list);

    // True for a flexible space along `axis`: it asks for nothing beyond its minimum and takes what its
    // stack has left once the other children have their room (a spacer, or a frame that only wants
    // what is left).
    virtual bool yields(Axis /*axis*/) const { return false; }

    // Moves the clock that relative date texts inside count from. Returns true when a text inside now
    // reads differently; the sizes this element remembered are then forgotten, so the next pass asks
    // again down to the changed text, while everything beside it answers from what it remembers.
    bool retime(foundation::Date now);

    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& identifier() const { return identifier_; }

protected:
    virtual std::string_view kind() const = 0;
    virtual Size computeSize(ProposedSize proposal) = 0;
    virtual void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) = 0;
    // The clock moved: a container passes it to its children (`retimeEach`), a text counting from a
    // date reads it again. True when something inside changed.
    virtual bool retimeContent(foundation::Date /*now*/) { return false; }

private:
    static constexpr std::size_t kCacheSize = 8;
    // Grown as proposals come (most elements are asked two to four): a kept layout holds every element
    // of every placed widget for as long as it shows.
    std::vector<std::pair<ProposedSize, Size>> cache_;
    std::size_t nextSlot_ = 0;
    std::string identifier_;
};

// The elements a view builds into: none (an empty view), one, or several (a group, a ForEach).
class ElementList {
public:
    void add(std::unique_ptr<LayoutElement> element) { elements_.push_back(std::move(element)); }
    std::vector<std::unique_ptr<LayoutElement>>& elements() { return elements_; }
    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

private:
    std::vector<std::unique_ptr<LayoutElement>> elements_;
};

// What building needs besides the environment.
struct BuildContext {
    const TextMeasurer& measurer;
    std::optional<Color> containerBackground; // the outermost one asked for
    std::optional<Axis> stackAxis;            // the axis of the stack the views are built into
    int depth = 0;                            // nesting of bodies, to stop a body that never ends
};

// The deepest nesting of views that is built; anything deeper is left out rather than overflowing.
inline constexpr int kMaxBuildDepth = 2000;

// The largest length a laid-out frame may have; beyond it nothing is visible anyway.
inline constexpr double kMaxLength = 1.0e6;

// A proposal with NaN and negative lengths turned into 0.
ProposedSize cleaned(ProposedSize proposal);
// A length to lay out with: finite, from -kMaxLength to kMaxLength (NaN is 0).
double finiteLength(double value);
// A size that may be infinite (a probe) with NaN and negative lengths turned into 0.
Size cleaned(Size size);
// A rectangle with every number finite and sizes not negative.
Rect finiteRect(Rect rect);
// A side of the canvas a view is drawn on: a positive finite length, else 0 (nothing is drawn).
double canvasLength(double length);

// A colour with every component a number from 0 to 1 (NaN is 0).
Color cleanedColor(Color color);

// Where a child of `size` goes inside `bounds` by `alignment`.
Point aligned(Size size, Rect bounds, Alignment alignment);

// Retimes every element of `elements` (none is skipped); true when any changed.
bool retimeEach(ElementList& elements, foundation::Date now);

// Lays `elements` over each other in `bounds`, each proposed `proposal` and placed by `alignment`
// (ZStacks, geometry readers, and the root of a layout).
Size overlaidSize(ElementList& elements, ProposedSize proposal);
void placeOverlaid(ElementList& elements, Rect bounds, ProposedSize proposal, Alignment alignment,
                   LaidOutView& node, DisplayList& list);

} // namespace swiftui::detail
