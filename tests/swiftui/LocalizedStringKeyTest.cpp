#include "platform/swiftui/LocalizedStringKey.h"

#include <gtest/gtest.h>

namespace swiftui {
namespace {

TEST(LocalizedStringKey, InterpolatesItsArguments) {
    struct Case {
        const char* name;
        std::string format;
        std::vector<std::string> arguments;
        std::string expected;
    };
    for (const Case& c : {
             Case{"one argument", "On pace for %@", {"$3,097"}, "On pace for $3,097"},
             Case{"argument first", "%@ budget", {"$3,000"}, "$3,000 budget"},
             Case{"no placeholder", "ago", {}, "ago"},
             Case{"positional, reordered", "%2$@ then %1$@", {"a", "b"}, "b then a"},
             Case{"a percent sign", "100%% of %@", {"x"}, "100% of x"},
             Case{"fewer arguments than placeholders", "%@ and %@", {"x"}, "x and "},
             Case{"a positional argument out of range", "[%3$@]", {"x"}, "[]"},
             Case{"other percent forms stay", "%d and %", {"x"}, "%d and %"},
             Case{"an argument is never read as a format", "%@ %@", {"%@", "y"}, "%@ y"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolate(c.format, c.arguments), c.expected);
    }
}

TEST(LocalizedStringKey, WithoutATranslationShowsAsWritten) {
    EXPECT_EQ(LocalizedStringKey("Open Tessaro to see your spend here.").resolved(),
              "Open Tessaro to see your spend here.");
    EXPECT_EQ(LocalizedStringKey("Sample data ·").resolved(), "Sample data ·");
    EXPECT_EQ(LocalizedStringKey("").resolved(), "") << "never the catalogue's header";
}

} // namespace
} // namespace swiftui
