#include "platform/swiftui/LayoutDirection.h"

#include "platform/swiftui/LocalizedStringKey.h"

namespace swiftui {

LayoutDirection userLayoutDirection() {
    // Decided by the catalogue rather than by a list of language codes, so the layout always goes the
    // way of the texts in it, whichever entry of a LANGUAGE list gettext settled on.
    // TRANSLATORS: not shown. Write "default:RTL" when the language is written right to left; the widgets
    // are then mirrored. Anything else keeps them left to right.
    const std::string direction = LocalizedStringKey("default:LTR").resolved();
    return direction == "default:RTL" ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight;
}

} // namespace swiftui
