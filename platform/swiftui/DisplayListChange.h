#pragma once

#include "platform/swiftui/DisplayList.h"

namespace swiftui {

// Where a display list may put paint: a command's frame, grown where its pixels can pass it (a line
// of text's glyphs reach above, below and beside its logical box). A clip command paints nothing
// itself: no area. A frame that is not finite reaches everywhere.
std::optional<Rect> reach(const DisplayCommand& command);

bool meets(const Rect& a, const Rect& b);

// What replacing `before` by `after` on a canvas changes: nothing, or the pixels inside `area` (in
// points; the whole canvas when the two lists differ in size, in length, in a command's kind or in a
// clip). Outside `area` both lists paint the same pixels.
struct ListChange {
    bool any = false;
    Rect area;
};
ListChange changeBetween(const DisplayList& before, const DisplayList& after);

} // namespace swiftui
