#include "views/Empty.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Eyebrow.h"
#include "views/Palette.h"

namespace tessaro {

using namespace swiftui;

View Empty::body(const Environment& /*environment*/) const {
    return VStack(HorizontalAlignment::leading, 6,
                  {
                      Eyebrow("Tessaro"),
                      Spacer(),
                      // TRANSLATORS: shown instead of the figures; Tessaro is the companion application.
                      Text(LocalizedStringKey("Open Tessaro to see your spend here."))
                          .font(Font::system(13, Font::Weight::medium))
                          .foregroundStyle(Palette::bone()),
                  })
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

} // namespace tessaro
