#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/swiftui/View.h"

#include <string>

namespace swiftui {

// A text leaf. Its font, colour, tracking, digits, line limit and minimum scale factor come from the
// environment (set them with the modifiers, on the text or on any container around it).
// It wraps at the width offered unless limited to lines; with a line limit it shrinks down to the
// minimum scale factor before it ends with "…".
class Text : public View {
public:
    enum class DateStyle { relative };

    // Shown verbatim.
    explicit Text(std::string verbatim);
    // Looked up in the translations.
    explicit Text(LocalizedStringKey key);
    // The time elapsed since `date`, counted from the environment's `now` ("2 hr, 5 min"); the drawn
    // run keeps the date so a live host can redraw it.
    Text(foundation::Date date, DateStyle style);
};

} // namespace swiftui
