#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/Environment.h"
#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/LayoutResult.h"
#include "platform/swiftui/TextMeasurer.h"
#include "platform/swiftui/View.h"

#include <memory>

namespace swiftui {

namespace detail {
class ElementList;
}

// A layout kept between ticks of the clock. The view is built once, in `environment`; moving the clock
// (`retime`) reads each relative date text again and lays out only what a changed text touches: the
// text is measured anew, the stacks around it ask their other children what they remember, and the
// tree is placed again. The result is what `layoutView` gives for the same view at that clock.
//
// Only relative date texts may read `Environment::now`: a body is built once per layout, as the
// platform builds a widget's body once per timeline entry. `measurer` must outlive the layout.
class RetainedLayout {
public:
    // Whether the result keeps its laid-out tree (frames for tests and dumps) or only the display list,
    // as a host that shows widgets all day needs.
    enum class Tree { kept, dropped };

    RetainedLayout(const View& view, Rect frame, const Environment& environment, const TextMeasurer& measurer,
                   Tree tree = Tree::kept);
    ~RetainedLayout();
    RetainedLayout(RetainedLayout&&) noexcept;
    RetainedLayout& operator=(RetainedLayout&&) noexcept;
    RetainedLayout(const RetainedLayout&) = delete;
    RetainedLayout& operator=(const RetainedLayout&) = delete;

    const LayoutResult& result() const { return result_; }
    // The result, for a caller done with the layout.
    LayoutResult takeResult() && { return std::move(result_); }
    // The display list, moved out for a caller that keeps its own (the next retime lists anew).
    DisplayList takeDisplayList() { return std::move(result_.displayList); }

    // Lays out again at `now` when a text reads differently there; false (and the result untouched)
    // when nothing changed.
    bool retime(foundation::Date now);

private:
    void place();

    std::unique_ptr<detail::ElementList> elements_;
    Rect frame_;
    Tree tree_;
    LayoutResult result_;
};

} // namespace swiftui
