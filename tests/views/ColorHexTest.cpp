#include "views/ColorHex.h"

#include "views/Palette.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

struct Channels {
    int red;
    int green;
    int blue;
    friend bool operator==(Channels, Channels) = default;
};

Channels channels(swiftui::Color color) {
    return {static_cast<int>(std::lround(color.red * 255)), static_cast<int>(std::lround(color.green * 255)),
            static_cast<int>(std::lround(color.blue * 255))};
}

TEST(ColorFromHex, ReadsTheLowest24BitsOfAnUnsignedHexNumber) {
    struct Case {
        const char* name;
        std::string text;
        Channels expected;
    };
    const Channels black{0, 0, 0};
    const Channels orange{232, 98, 42};
    for (const Case& c : {
             Case{"with a number sign", "#e8622a", orange},
             Case{"without", "e8622a", orange},
             Case{"number signs on both ends", "##e8622a#", orange},
             Case{"upper case", "#E8622A", orange},
             Case{"empty", "", black},
             Case{"a lone number sign", "#", black},
             Case{"two number signs", "##", black},
             Case{"a space before", " #e8622a", black},
             Case{"a space after", "#e8622a ", black},
             Case{"a line break after", "#e8622a\n", black},
             Case{"a 0x prefix", "0x1c1b19", black},
             Case{"a number sign inside", "#e862#2a", black},
             Case{"three digits fill the lowest twelve bits", "#fff", {0, 15, 255}},
             Case{"eight digits: the last six count", "#e8622a80", {98, 42, 128}},
             Case{"eight digits, high ones ignored", "#80e8622a", orange},
             Case{"a plus sign", "+c9f27a", {201, 242, 122}},
             Case{"a minus sign", "-c9f27a", black},
             Case{"minus zero", "-0", black},
             Case{"minus zeros", "-000", black},
             Case{"a lone sign", "+", black},
             Case{"two signs", "+-1", black},
             Case{"sixteen digits parse", "#ffffffffffe8622a", orange},
             Case{"seventeen digits do not fit", "#1ffffffffffe8622a", black},
             Case{"leading zeros are not significant", "#0000000000000000000e8622a", orange},
             Case{"not a digit", "#e8622g", black},
             Case{"a NUL byte", std::string("#e8622a\0", 8), black},
         }) {
        SCOPED_TRACE(c.name);
        const swiftui::Color color = colorFromHex(c.text);
        EXPECT_EQ(channels(color), c.expected);
        EXPECT_EQ(color.opacity, 1) << "every result is opaque";
    }
}

TEST(ColorFromHex, DividesEachChannelBy255) {
    const swiftui::Color color = colorFromHex("#c9f27a");
    EXPECT_EQ(color.red, 201 / 255.0);
    EXPECT_EQ(color.green, 242 / 255.0);
    EXPECT_EQ(color.blue, 122 / 255.0);
}

TEST(Palette, HoldsTheFourColours) {
    EXPECT_EQ(channels(Palette::ink()), (Channels{28, 27, 25}));
    EXPECT_EQ(channels(Palette::bone()), (Channels{235, 234, 230}));
    EXPECT_EQ(channels(Palette::muted()), (Channels{141, 138, 132}));
    EXPECT_EQ(channels(Palette::lime()), (Channels{201, 242, 122}));
    EXPECT_EQ(Palette::lime(), colorFromHex("+c9f27a"));
    for (const swiftui::Color& color : {Palette::ink(), Palette::bone(), Palette::muted(), Palette::lime()}) {
        EXPECT_EQ(color.opacity, 1);
    }
}

TEST(Palette, FirstReadsFromManyThreadsSeeOneColour) {
    std::vector<const swiftui::Color*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &Palette::muted(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const swiftui::Color* color : seen) {
        EXPECT_EQ(color, seen.front());
        EXPECT_EQ(channels(*color), (Channels{141, 138, 132}));
    }
}

} // namespace
} // namespace tessaro
