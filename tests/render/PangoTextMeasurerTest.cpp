#include "platform/render/PangoTextMeasurer.h"

#include <cmath>
#include <glib.h>
#include <gtest/gtest.h>
#include <limits>

namespace render {
namespace {

using swiftui::Font;
using swiftui::MeasuredText;
using swiftui::TextStyle;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
const std::string ellipsis = "\u2026";

TextStyle style(double size, Font::Weight weight = Font::Weight::regular) {
    TextStyle s;
    s.font = Font::system(size, weight);
    return s;
}

class Measuring : public ::testing::Test {
protected:
    PangoTextMeasurer measurer;

    double widthOf(const std::string& text, const TextStyle& s = style(13)) const {
        return measurer.measure(text, s, infinity, 1).size.width;
    }
};

bool isFinite(const swiftui::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

std::string withoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// What every measurement must hold, whatever the input: stacked finite line frames, no line breaks
// inside a line, the size being their union, and each line as wide as the same text measured alone on
// one line, which is how the painter draws it.
void expectWellFormed(const PangoTextMeasurer& measurer, const MeasuredText& m, const TextStyle& s,
                      int maxLines, const std::string& name) {
    ASSERT_FALSE(m.lines.empty()) << name;
    if (maxLines > 0) {
        EXPECT_LE(m.lines.size(), static_cast<std::size_t>(maxLines)) << name;
    }
    double y = 0;
    double widest = 0;
    for (const swiftui::TextLine& line : m.lines) {
        ASSERT_TRUE(isFinite(line.frame)) << name;
        EXPECT_TRUE(g_utf8_validate(line.text.data(), static_cast<gssize>(line.text.size()), nullptr))
            << name;
        EXPECT_EQ(line.text.find_first_of("\n\r\v\f"), std::string::npos) << name;
        EXPECT_EQ(line.frame.x, 0) << name;
        EXPECT_DOUBLE_EQ(line.frame.y, y) << name;
        EXPECT_GT(line.frame.height, 0) << name;
        y += line.frame.height;
        widest = std::max(widest, line.frame.width);
        if (line.text.size() < 200) {
            const MeasuredText alone = measurer.measure(line.text, s, infinity, 1);
            EXPECT_EQ(alone.lines.at(0).text, line.text) << name;
            EXPECT_DOUBLE_EQ(alone.size.width, line.frame.width) << name << ": " << line.text;
        }
    }
    EXPECT_DOUBLE_EQ(m.size.height, y) << name;
    EXPECT_DOUBLE_EQ(m.size.width, widest) << name;
}

TEST_F(Measuring, OneLineOfInfiniteWidthNeverWraps) {
    const std::string text = "Monthly total, forecast and budget for every source this month";
    const MeasuredText m = measurer.measure(text, style(13), infinity, 0);
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].text, text);
    EXPECT_GT(m.size.width, 300);
    // Inter's line height is about 1.21 times its size.
    EXPECT_NEAR(m.size.height, 13 * 1.21, 0.5);
    expectWellFormed(measurer, m, style(13), 0, "one line");
}

TEST_F(Measuring, EmptyTextIsOneEmptyLineOfTheFontsHeight) {
    const MeasuredText empty = measurer.measure("", style(20), infinity, 0);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.lines[0].text, "");
    EXPECT_EQ(empty.size.width, 0);
    EXPECT_DOUBLE_EQ(empty.size.height, measurer.measure("x", style(20), infinity, 0).size.height);
}

TEST_F(Measuring, WrapsAtWordsThenCharacters) {
    const double twoWords = widthOf("alpha beta");
    const double word = widthOf("gamma");
    struct Case {
        const char* name;
        std::string text;
        double width;
        int maxLines;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"fits", "alpha beta", twoWords, 0, {"alpha beta"}},
        {"breaks after the words that fit", "alpha beta gamma", twoWords + 1, 0, {"alpha beta", "gamma"}},
        {"one word a line", "alpha beta gamma", word + 1, 0, {"alpha", "beta", "gamma"}},
        {"spaces at a break are not drawn", "alpha    beta", widthOf("alpha") + 1, 0, {"alpha", "beta"}},
        {"a word wider than the line breaks inside",
         "gammagammagamma",
         word + 1,
         0,
         {"gamma", "gamma", "gamma"}},
        {"hard breaks of every kind",
         "a\nb\r\nc\rd\u2028e\u2029f",
         infinity,
         0,
         {"a", "b", "c", "d", "e", "f"}},
        {"an empty paragraph stays a line", "a\n\nb", infinity, 0, {"a", "", "b"}},
        {"the limit counts lines, not paragraphs",
         "alpha beta gamma\ndelta",
         word + 1,
         4,
         {"alpha", "beta", "gamma", "delta"}},
    };
    for (const Case& c : cases) {
        const MeasuredText m = measurer.measure(c.text, style(13), c.width, c.maxLines);
        std::vector<std::string> texts;
        for (const auto& line : m.lines) {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.expected) << c.name;
        expectWellFormed(measurer, m, style(13), c.maxLines, c.name);
    }
}

// Wrapped lines take their extents from the wrapping layout where that is the extent of the line
// drawn alone; a joining script keeps its joined shapes across a break inside a word there, so each of
// its lines must be measured as drawn, shaped alone.
TEST_F(Measuring, WrappedLinesAreAsWideAsDrawnInEveryScript) {
    TextStyle tracked = style(12, Font::Weight::semibold);
    tracked.tracking = 0.6;
    tracked.monospacedDigits = true;
    const std::pair<const char*, std::string> texts[] = {
        {"latin", "Sample data \u00b7 2 hr, 5 min ago"},
        {"arabic", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        {"mixed", "AWS \u0645\u0631\u062d\u0628\u0627 $1,576"},
        {"hebrew and cjk", "\u05e9\u05dc\u05d5\u05dd \u5341\u6708 \u5408\u8a08"},
    };
    for (const auto& [name, text] : texts) {
        for (const double width : {0.0, 25.0, 70.0}) {
            for (const TextStyle& s : {style(9), tracked}) {
                const std::string label = std::string(name) + " at " + std::to_string(width);
                expectWellFormed(measurer, measurer.measure(text, s, width, 0), s, 0, label);
            }
        }
    }
}

TEST_F(Measuring, TruncatesTheLastLineWithTheLongestPrefixThatFits) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    struct Case {
        const char* name;
        std::string text;
        double width;
        int maxLines;
        std::string lastLine;
    };
    const Case cases[] = {
        {"one line", sentence, 100, 1, "The quick bro…"},
        {"two lines", sentence, 100, 2, "brown fox jum…"},
        {"spaces before the ellipsis are dropped", "alpha beta", widthOf("alpha …") + 0.5, 1, "alpha…"},
        {"more paragraphs than lines", "first\nsecond", infinity, 1, "first…"},
        {"the paragraph that does not fit", "one\ntwo three four", widthOf("two thre…") + 0.5, 2,
         "two thre…"},
        {"nothing fits but the ellipsis", "Hello", 0, 1, "…"},
        {"a lone character wider than the line", "W", 3, 1, "…"},
    };
    for (const Case& c : cases) {
        const MeasuredText m = measurer.measure(c.text, style(13), c.width, c.maxLines);
        ASSERT_EQ(m.lines.size(), static_cast<std::size_t>(c.maxLines)) << c.name;
        EXPECT_EQ(m.lines.back().text, c.lastLine) << c.name;
        expectWellFormed(measurer, m, style(13), c.maxLines, c.name);
        if (c.lastLine != ellipsis) {
            EXPECT_LE(m.lines.back().frame.width, c.width) << c.name;
        }
    }
}

TEST_F(Measuring, TruncationIsTheLongestFitAndNeverSplitsACharacter) {
    // Flags are pairs of code points and "é" here is e plus a combining accent: cutting inside either
    // would draw a different character.
    struct Case {
        const char* name;
        std::string text;
        std::string grapheme;
    };
    const Case cases[] = {
        {"flags", "🇩🇪🇫🇷🇮🇹🇪🇸🇩🇪🇫🇷🇮🇹🇪🇸🇩🇪🇫🇷🇮🇹🇪🇸", "🇩🇪"},
        {"combining accents",
         "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", "e\u0301"},
        {"letters", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "a"},
    };
    for (const Case& c : cases) {
        for (double width : {20.0, 41.0, 63.5}) {
            const MeasuredText m = measurer.measure(c.text, style(13), width, 1);
            ASSERT_EQ(m.lines.size(), 1u) << c.name;
            const std::string& line = m.lines[0].text;
            ASSERT_TRUE(line.ends_with(ellipsis)) << c.name << " at " << width;
            const std::string prefix = line.substr(0, line.size() - ellipsis.size());
            EXPECT_EQ(c.text.compare(0, prefix.size(), prefix), 0) << c.name;
            if (c.name != std::string("letters")) {
                EXPECT_EQ(prefix.size() % c.grapheme.size(), 0u) << c.name << ": " << line;
            }
            EXPECT_LE(m.size.width, width) << c.name;
            // One more character would not have fitted.
            const std::size_t next = c.name == std::string("letters") ? 1 : c.grapheme.size();
            const std::string longer = c.text.substr(0, prefix.size() + next) + ellipsis;
            EXPECT_GT(widthOf(longer), width) << c.name << ": " << longer;
        }
    }
}

TEST_F(Measuring, WeightsWidenInOrder) {
    const std::string text = "Monthly total";
    const double regular = widthOf(text, style(13, Font::Weight::regular));
    const double medium = widthOf(text, style(13, Font::Weight::medium));
    const double semibold = widthOf(text, style(13, Font::Weight::semibold));
    const double bold = widthOf(text, style(13, Font::Weight::bold));
    EXPECT_LT(regular, medium);
    EXPECT_LT(medium, semibold);
    EXPECT_LT(semibold, bold);
}

TEST_F(Measuring, MonospacedDigitsAreAllAsWide) {
    TextStyle tabular = style(13);
    tabular.monospacedDigits = true;
    EXPECT_DOUBLE_EQ(widthOf("1111", tabular), widthOf("0000", tabular));
    EXPECT_DOUBLE_EQ(widthOf("$1,111.11", tabular), widthOf("$8,888.88", tabular));
    // Inter's proportional 1 is narrower than its 0: the feature is what makes them equal.
    EXPECT_LT(widthOf("1111"), widthOf("0000"));
}

TEST_F(Measuring, TrackingAddsSpaceBetweenLetters) {
    TextStyle tracked = style(13);
    tracked.tracking = 2;
    const double added = widthOf("EYEBROW", tracked) - widthOf("EYEBROW");
    // Seven letters have six gaps; space after the last letter may or may not count.
    EXPECT_GE(added, 6 * 2 - 0.01);
    EXPECT_LE(added, 7 * 2 + 0.01);
    tracked.tracking = -0.5;
    EXPECT_LT(widthOf("EYEBROW", tracked), widthOf("EYEBROW"));
}

TEST_F(Measuring, LargerFontsAreLargerInProportion) {
    const MeasuredText small = measurer.measure("$2,597", style(10), infinity, 1);
    const MeasuredText large = measurer.measure("$2,597", style(30), infinity, 1);
    EXPECT_NEAR(large.size.width, small.size.width * 3, 0.05);
    EXPECT_NEAR(large.size.height, small.size.height * 3, 0.05);
}

TEST_F(Measuring, AbsurdInputGivesFiniteFramesQuickly) {
    std::string longText;
    for (int i = 0; i < 1000; ++i) {
        longText += "abcdefghi ";
    }
    const std::string invalid = std::string("ab\xff\xfe") + std::string(1, '\0') + "c\xc3";
    struct Case {
        const char* name;
        std::string text;
        TextStyle style;
        double width;
        int maxLines;
    };
    TextStyle nanSize = style(nan);
    TextStyle hugeSize = style(1e9);
    TextStyle negativeSize = style(-4);
    TextStyle badTracking = style(13);
    badTracking.tracking = infinity;
    const Case cases[] = {
        {"zero width", "Hello world", style(13), 0, 0},
        {"negative width", "Hello world", style(13), -50, 2},
        {"NaN width", "Hello world", style(13), nan, 1},
        {"negative infinite width", "Hello world", style(13), -infinity, 0},
        {"huge finite width", "Hello world", style(13), 1e300, 0},
        {"negative line limit", "Hello world", style(13), 30, -3},
        {"huge line limit", "Hello world", style(13), 30, std::numeric_limits<int>::max()},
        {"10,000 characters unwrapped", longText, style(13), infinity, 0},
        {"10,000 characters wrapped", longText, style(13), 120, 0},
        {"10,000 characters in one line", longText, style(13), 120, 1},
        {"10,000 characters at zero width", longText, style(13), 0, 3},
        {"invalid UTF-8 and NUL", invalid, style(13), infinity, 0},
        {"100,000 characters in one line", std::string(100'000, 'x'), style(13), infinity, 1},
        {"NaN font size", "Hello", nanSize, 100, 1},
        {"huge font size", "Hello", hugeSize, 100, 1},
        {"negative font size", "Hello", negativeSize, 100, 1},
        {"infinite tracking", "Hello", badTracking, 100, 1},
        {"only spaces", "     ", style(13), 1, 2},
        {"only line breaks", "\n\n\n", style(13), infinity, 2},
    };
    for (const Case& c : cases) {
        const MeasuredText m = measurer.measure(c.text, c.style, c.width, c.maxLines);
        ASSERT_TRUE(std::isfinite(m.size.width) && std::isfinite(m.size.height)) << c.name;
        expectWellFormed(measurer, m, c.style, c.maxLines, c.name);
    }
}

TEST_F(Measuring, InvalidBytesAreReportedAsDrawn) {
    const MeasuredText m =
        measurer.measure(std::string("a\xff") + std::string(1, '\0') + "b", style(13), infinity, 0);
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].text, "a\uFFFD\uFFFDb");
}

TEST_F(Measuring, WrappedLinesKeepEveryWordInOrder) {
    const std::string text = "Cloud databases and communications cost more than the models this month";
    for (double width : {40.0, 90.0, 150.0, 260.0}) {
        const MeasuredText m = measurer.measure(text, style(11), width, 0);
        std::string joined;
        for (const auto& line : m.lines) {
            joined += line.text;
            EXPECT_LE(line.frame.width, width) << line.text;
        }
        EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << width;
        expectWellFormed(measurer, m, style(11), 0, "width " + std::to_string(width));
    }
}

} // namespace
} // namespace render
