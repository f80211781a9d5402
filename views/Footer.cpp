#include "views/Footer.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Palette.h"

#include <vector>

namespace tessaro {

using namespace swiftui;

View Footer::body(const Environment& /*environment*/) const {
    std::vector<View> parts;
    if (snap.sample()) {
        parts.push_back(Text(LocalizedStringKey("Sample data ·")));
    }
    parts.push_back(Text(snap.updatedAt(), Text::DateStyle::relative));
    parts.push_back(Text(LocalizedStringKey("ago")));
    return HStack(VerticalAlignment::center, 4, std::move(parts))
        .font(Font::system(9))
        .foregroundStyle(Palette::muted());
}

} // namespace tessaro
