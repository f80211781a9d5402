#include "views/ListHeader.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Eyebrow.h"
#include "views/Palette.h"

namespace tessaro {

using namespace swiftui;

ListHeader::ListHeader(std::string title, const Snapshot& snapshot)
    : title(std::move(title)), monthName(snapshot.monthName()), total(snapshot.money(snapshot.total())) {}

View ListHeader::body(const Environment& /*environment*/) const {
    return HStack({
        Eyebrow(title + monthName),
        Spacer(),
        Text(total).font(Font::system(12, Font::Weight::bold)).foregroundStyle(Palette::bone()),
    });
}

} // namespace tessaro
