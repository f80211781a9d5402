#include "views/Eyebrow.h"

#include "platform/foundation/TextCase.h"
#include "platform/swiftui/SwiftUI.h"
#include "views/Palette.h"

namespace tessaro {

using namespace swiftui;

View Eyebrow::body(const Environment& /*environment*/) const {
    // Upper-cased the same way in every locale, and shown verbatim: it is a label, not a lookup key.
    return Text(foundation::uppercased(text))
        .font(Font::system(9, Font::Weight::semibold))
        .tracking(1.1)
        .foregroundStyle(Palette::lime());
}

} // namespace tessaro
