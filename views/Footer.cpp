#include "views/Footer.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Palette.h"

#include <vector>

namespace tessaro {

using namespace swiftui;

View Footer::body(const Environment& /*environment*/) const {
    std::vector<View> parts;
    if (snap.sample()) {
        // TRANSLATORS: before the elapsed time when the figures are the built-in sample; keep the dot.
        parts.push_back(Text(LocalizedStringKey("Sample data ·")));
    }
    parts.push_back(Text(snap.updatedAt(), Text::DateStyle::relative));
    // TRANSLATORS: its own word, drawn 4 points after the elapsed time ("1 hr, 10 min"), so it must read
    // right after it; where the language puts its word first, choose one that follows the time.
    parts.push_back(Text(LocalizedStringKey("ago")));
    return HStack(VerticalAlignment::center, 4, std::move(parts))
        .font(Font::system(9))
        .foregroundStyle(Palette::muted());
}

} // namespace tessaro
