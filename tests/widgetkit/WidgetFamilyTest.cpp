#include "platform/widgetkit/WidgetFamily.h"

#include <gtest/gtest.h>

namespace widgetkit {
namespace {

TEST(WidgetFamily, NamesReadBackInFullAndShortForm) {
    for (WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        EXPECT_EQ(familyNamed(name(family)), family);
    }
    EXPECT_EQ(familyNamed("small"), WidgetFamily::systemSmall);
    EXPECT_EQ(familyNamed("large"), WidgetFamily::systemLarge);
}

TEST(WidgetFamily, RefusesOtherSpellings) {
    for (const char* text :
         {"", "Small", "systemsmall", "systemExtraLarge", "accessoryCircular", "medium "}) {
        EXPECT_EQ(familyNamed(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace widgetkit
