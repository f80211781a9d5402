/*
 * Builds small pictures as display lists, renders each to a PNG with pngData, and compares the
 * decoded pixels with a stored reference of the same name. The builder functions share the card,
 * text style and addText helpers, and the table at the end pairs each builder with the name that
 * becomes both the test's name and the reference's file name. One parameterised test runs every
 * pair: it either rewrites the reference and skips, or compares and, on failure, saves the new
 * picture for a look.
 */
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "tests/render/support/PngImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace render {
namespace {

using swiftui::Color;
using swiftui::DisplayList;
using swiftui::Font;
using swiftui::TextStyle;

// Small hand-built pictures compared with committed PNGs. A pixel differs when a channel moves by more
// than `channelTolerance`; a picture fails when more than `shareTolerance` of its pixels differ, so a
// patch release of the font libraries moving an edge by a shade passes, a wrong colour, weight, size or
// position does not. TESSARO_UPDATE_REFERENCES=1 rewrites the references instead (look at them after).
constexpr int channelTolerance = 32;
// In a picture of 10,000 pixels, 20 differing pixels still pass and 21 fail.
constexpr double shareTolerance = 0.002;

const std::filesystem::path referenceFolder =
    std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/render/reference";

// The default width for addText: no line is too long, so text breaks only when a caller passes a
// real width.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr Color ink{0.078, 0.078, 0.078, 1};
constexpr Color bone{0.957, 0.945, 0.918, 1};
constexpr Color lime{0.784, 1, 0.235, 1};
constexpr Color muted = bone.opacityTimes(0.55);

TextStyle textStyle(double size, Font::Weight weight, Color color) {
    TextStyle style;
    style.font = Font::system(size, weight);
    style.color = color;
    return style;
}

// Lays out `text` at (x, y) with the real measurer, as layout will, and appends one run per line.
double addText(DisplayList& list, const std::string& text, const TextStyle& style, double x, double y,
               double maxWidth = infinity, int maxLines = 0) {
    // The style measured here must be the one stored in the runs below, or the frames would not
    // fit the glyphs that are drawn.
    const swiftui::MeasuredText measured = PangoTextMeasurer().measure(text, style, maxWidth, maxLines);
    for (const swiftui::TextLine& line : measured.lines) {
        // Line frames are relative to the text's own origin, so x and y are added to place them in
        // the picture; width and height pass through unchanged.
        list.commands.push_back(
            swiftui::TextRun{{x + line.frame.x, y + line.frame.y, line.frame.width, line.frame.height},
                             line.text,
                             style,
                             std::nullopt});
    }
    // The bottom edge of the text, so a caller can pass it as the next text's y and stack texts
    // without knowing line heights.
    return y + measured.size.height;
}

DisplayList card(swiftui::Size size) {
    DisplayList list{size, {}};
    // The background has to be the first command: whatever is appended later is drawn over it.
    list.commands.push_back(swiftui::FillRoundedRect{{0, 0, size.width, size.height}, 16, ink});
    return list;
}

// The four weights are chained through y, so a changed line height in one moves all those below
// it. The large amount sits at a fixed y of 76 and does not move with them.
DisplayList weights() {
    DisplayList list = card({180, 120});
    double y = 10;
    y = addText(list, "Regular 400", textStyle(15, Font::Weight::regular, bone), 14, y);
    y = addText(list, "Medium 500", textStyle(15, Font::Weight::medium, bone), 14, y);
    y = addText(list, "Semibold 600", textStyle(15, Font::Weight::semibold, bone), 14, y);
    addText(list, "Bold 700", textStyle(15, Font::Weight::bold, lime), 14, y);
    addText(list, "$2,597", textStyle(34, Font::Weight::bold, bone), 14, 76);
    return list;
}

DisplayList trackingAndDigits() {
    DisplayList list = card({180, 110});
    TextStyle eyebrow = textStyle(9, Font::Weight::semibold, muted);
    eyebrow.tracking = 1.2;
    addText(list, "MONTHLY TOTAL", eyebrow, 14, 12);
    TextStyle tabular = textStyle(13, Font::Weight::medium, bone);
    tabular.monospacedDigits = true;
    const TextStyle proportional = textStyle(13, Font::Weight::medium, bone);
    // Tabular digits line up in columns; proportional ones do not.
    addText(list, "1,111.11", tabular, 14, 30);
    // Same x as the line above and 17 lower, so the digits of the two amounts can be compared
    // column by column; the proportional pair repeats this at x 100.
    addText(list, "8,888.88", tabular, 14, 47);
    addText(list, "1,111.11", proportional, 100, 30);
    addText(list, "8,888.88", proportional, 100, 47);
    addText(list, "tnum          proportional", textStyle(9, Font::Weight::regular, muted), 14, 68);
    return list;
}

DisplayList truncatedLines() {
    DisplayList list = card({180, 90});
    list.commands.push_back(swiftui::FillRect{{14, 8, 120, 1}, lime}); // the width the texts are offered
    // One line at most, so a text too long for 120 has to be cut; the next text may wrap once
    // before its cut.
    addText(list, "Cloud infrastructure and databases", textStyle(13, Font::Weight::medium, bone), 14, 12,
            120, 1);
    addText(list, "A longer note that wraps onto two lines and then ends early",
            textStyle(11, Font::Weight::regular, muted), 14, 34, 120, 2);
    return list;
}

DisplayList progressBars() {
    DisplayList list = card({180, 70});
    list.commands.push_back(swiftui::ProgressBar{{14, 16, 152, 4}, 0.5, lime, bone.opacityTimes(0.12)});
    list.commands.push_back(swiftui::ProgressBar{{14, 32, 152, 4}, 0.1, lime, bone.opacityTimes(0.12)});
    list.commands.push_back(
        swiftui::ProgressBar{{14, 48, 152, 8}, 0.85, Color{1, 0.4, 0.3, 1}, bone.opacityTimes(0.12)});
    return list;
}

DisplayList clippedCard() {
    // Starts from an empty list rather than card(), because the plain fill must reach the square
    // corners: it is what shows wherever the clip hides the card.
    DisplayList list{{180, 120}, {}};
    list.commands.push_back(swiftui::FillRect{{0, 0, 180, 120}, Color{0.35, 0.45, 0.6, 1}});
    // The clip covers x 10 to 170 and y 10 to 110. Everything up to the matching PopClip is
    // confined to it, including the fill below, which is as large as the whole picture.
    list.commands.push_back(swiftui::PushClip{{10, 10, 160, 100}, 20});
    list.commands.push_back(swiftui::FillRect{{0, 0, 180, 120}, ink});
    // Bars that run past the card's bottom and right edges show only inside its rounded corners.
    for (int i = 0; i < 8; ++i) {
        // Every bar ends at y 130, 20 below the clip. Bar 0 is 20 high and starts at 110, so
        // nothing of it shows; bar 7 is 104 high, starts at 26 and spans x 164 to 172, so its last
        // 2 units are cut at the right edge.
        const double height = 20 + i * 12;
        list.commands.push_back(swiftui::FillRoundedRect{
            {94 + i * 10.0, 120 - height + 10, 8, height}, 2, i == 7 ? lime : bone.opacityTimes(0.3)});
    }
    addText(list, "Clipped", textStyle(20, Font::Weight::bold, bone), 20, 20);
    list.commands.push_back(swiftui::PopClip{});
    return list;
}

// The builder is kept as a function pointer, so a picture is built when its test runs and not
// while the tests are being registered.
struct Reference {
    const char* name;
    DisplayList (*build)();
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Reference; without it a failing parameter is printed as raw bytes.
void PrintTo(const Reference& reference, std::ostream* os) {
    *os << reference.name;
}

class ReferenceImages : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceImages, MatchTheCommittedPicture) {
    const Reference& reference = GetParam();
    const std::optional<Bytes> png = pngData(reference.build(), 2);
    ASSERT_TRUE(png);
    const std::filesystem::path path = referenceFolder / (std::string(reference.name) + ".png");

    const char* update = std::getenv("TESSARO_UPDATE_REFERENCES");
    // Only the exact value 1 rewrites; any other value, or an unset variable, goes on to compare.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(referenceFolder);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        // Skipping also leaves the test body here, so a rewriting run is reported as skipped
        // rather than as a passed comparison.
        GTEST_SKIP() << "rewrote " << path;
    }

    const std::optional<testing::DecodedImage> expected = testing::readPng(path);
    ASSERT_TRUE(expected) << "no reference at " << path
                          << "; run with TESSARO_UPDATE_REFERENCES=1 and look at it";
    const std::optional<testing::DecodedImage> actual = testing::decodePng(*png);
    ASSERT_TRUE(actual);
    // Sizes are checked with fatal assertions because the loop below indexes both pixel arrays
    // with one counter.
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);

    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual->pixels.size(); ++i) {
        // The shifts cover all four channels, alpha at 24 included. The break counts a pixel once
        // however many of its channels are off.
        for (int shift : {0, 8, 16, 24}) {
            const int a = int((actual->pixels[i] >> shift) & 0xFF);
            const int e = int((expected->pixels[i] >> shift) & 0xFF);
            // The limit itself is allowed: 100 against 132 passes, 100 against 133 counts as
            // differing.
            if (std::abs(a - e) > channelTolerance) {
                ++differing;
                break;
            }
        }
    }
    const double share = double(differing) / double(actual->pixels.size());
    if (share > shareTolerance) {
        // Written under the build folder with the reference's file name, so the two are easy to
        // pair and the reference stays untouched.
        const std::filesystem::path failed = std::filesystem::path(TESSARO_BIN_DIR) / "render-failures";
        std::filesystem::create_directories(failed);
        std::ofstream(failed / path.filename(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        ADD_FAILURE() << differing << " pixels (" << share * 100 << "%) differ from " << path
                      << "; the picture is in " << failed / path.filename();
    }
}

// To add a picture, write a builder, list it here and run once in update mode to create its
// reference. Names must be unique and use only letters, digits and underscores, since GoogleTest
// makes them part of the test name.
INSTANTIATE_TEST_SUITE_P(Pictures, ReferenceImages,
                         ::testing::Values(Reference{"text_weights", weights},
                                           Reference{"tracking_and_digits", trackingAndDigits},
                                           Reference{"truncated_lines", truncatedLines},
                                           Reference{"progress_bars", progressBars},
                                           Reference{"clipped_card", clippedCard}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace render
