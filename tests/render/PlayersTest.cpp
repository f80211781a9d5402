#include "platform/render/Players.h"

#include "platform/render/PangoTextMeasurer.h"
#include "tests/render/support/PngImage.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace render {
namespace {

using swiftui::Color;
using swiftui::DisplayList;
using testing::DecodedImage;
using testing::opaque;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

constexpr Color rgb(std::uint32_t hex, double opacity = 1) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, opacity};
}

DecodedImage render(const DisplayList& list, double scale = 2) {
    const std::optional<Bytes> png = pngData(list, scale);
    EXPECT_TRUE(png);
    std::optional<DecodedImage> image = png ? testing::decodePng(*png) : std::nullopt;
    EXPECT_TRUE(image);
    return image ? std::move(*image) : DecodedImage{};
}

TEST(PngPlayer, PixelsArePointsTimesScaleRoundedUp) {
    struct Case {
        const char* name;
        swiftui::Size size;
        double scale;
        int width;
        int height;
    };
    const Case cases[] = {
        {"default widget scale", {364, 170}, 2, 728, 340},
        {"one to one", {170, 170}, 1, 170, 170},
        {"fractional result rounds up", {170.5, 10.25}, 1.5, 256, 16},
        {"no rounding noise", {0.1, 0.7}, 3, 1, 3},
        {"below a pixel is one pixel", {0.2, 0.2}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> png = pngData({c.size, {}}, c.scale);
        ASSERT_TRUE(png) << c.name;
        const std::optional<DecodedImage> image = testing::decodePng(*png);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
    }
}

TEST(PngPlayer, RefusesCanvasesItCannotDraw) {
    struct Case {
        const char* name;
        swiftui::Size size;
        double scale;
    };
    const Case cases[] = {
        {"empty canvas", {0, 170}, 2},          {"negative canvas", {-364, 170}, 2},
        {"NaN canvas", {nan, 170}, 2},          {"infinite canvas", {364, infinity}, 2},
        {"zero scale", {364, 170}, 0},          {"negative scale", {364, 170}, -2},
        {"NaN scale", {364, 170}, nan},         {"infinite scale", {364, 170}, infinity},
        {"too many pixels", {10000, 10000}, 1}, {"too wide at scale", {9000, 10}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(pngData({c.size, {}}, c.scale)) << c.name;
        const WriteResult written = writePng({c.size, {}}, c.scale, "/tmp/never-written.png");
        EXPECT_FALSE(written) << c.name;
        EXPECT_NE(written.error().find("cannot render /tmp/never-written.png"), std::string::npos)
            << written.error();
    }
    EXPECT_FALSE(svgData({{0, 10}, {}}));
    EXPECT_FALSE(pdfData({{10, nan}, {}}));
}

TEST(PngPlayer, PaintsShapesWithExactColoursWhereTheyBelong) {
    DisplayList list{{100, 50}, {}};
    list.commands.push_back(swiftui::FillRoundedRect{{0, 0, 100, 50}, 10, rgb(0x101418)});
    list.commands.push_back(swiftui::FillRect{{10, 10, 20, 20}, rgb(0xC8FF3C)});
    list.commands.push_back(swiftui::FillRect{{40, 10, 20, 20}, rgb(0xFFFFFF, 0.5)});
    const DecodedImage image = render(list, 2);
    ASSERT_EQ(image.width, 200);
    EXPECT_EQ(image.at(0, 0) >> 24, 0u) << "outside the rounded corner stays clear";
    EXPECT_EQ(image.at(100, 4), opaque(0x101418));
    EXPECT_EQ(image.at(20, 20), opaque(0xC8FF3C));
    EXPECT_EQ(image.at(59, 59), opaque(0xC8FF3C));
    EXPECT_EQ(image.at(60, 60), opaque(0x101418)) << "the rectangle ends at 30 points";
    // Half-opaque white over 0x101418 is halfway between them.
    EXPECT_NEAR(int((image.at(100, 40) >> 16) & 0xFF), (0x10 + 0xFF) / 2, 1);
}

TEST(PngPlayer, ProgressBarFillsItsShareFromTheLeadingEdge) {
    struct Case {
        const char* name;
        double value;
        int filledPixels; // of 400, at scale 2
    };
    const Case cases[] = {
        {"half", 0.5, 200},
        {"a quarter", 0.25, 100},
        {"empty", 0, 0},
        {"below zero pins to empty", -3, 0},
        {"above one pins to full", 7, 400},
        {"NaN is empty", nan, 0},
    };
    for (const Case& c : cases) {
        DisplayList list{{220, 20}, {}};
        list.commands.push_back(swiftui::ProgressBar{{10, 8, 200, 4}, c.value, rgb(0xC8FF3C), rgb(0x333333)});
        const DecodedImage image = render(list, 2);
        const int middle = 20; // the bar's centre line, in pixels
        int filled = 0;
        for (int x = 0; x < image.width; ++x) {
            filled += image.at(x, middle) == opaque(0xC8FF3C);
        }
        // The rounded ends blend a pixel or two at each end of the fill.
        EXPECT_NEAR(filled, c.filledPixels, 3) << c.name;
        if (c.filledPixels < 390) {
            EXPECT_EQ(image.at(400, middle), opaque(0x333333)) << c.name << ": the track shows past the fill";
        }
        EXPECT_EQ(image.at(15, 20) >> 24, 0u) << c.name << ": nothing left of the bar";
    }
}

TEST(PngPlayer, ClipsToTheRoundedFrameUntilTheClipEnds) {
    DisplayList list{{100, 100}, {}};
    list.commands.push_back(swiftui::PushClip{{10, 10, 80, 80}, 20});
    list.commands.push_back(swiftui::FillRect{{0, 0, 100, 100}, rgb(0xFF0000)});
    list.commands.push_back(swiftui::PopClip{});
    list.commands.push_back(swiftui::FillRect{{0, 95, 5, 5}, rgb(0x0000FF)});
    const DecodedImage image = render(list, 1);
    EXPECT_EQ(image.at(5, 50) >> 24, 0u) << "left of the clip";
    EXPECT_EQ(image.at(12, 12) >> 24, 0u) << "in the clip's rounded corner";
    EXPECT_EQ(image.at(50, 50), opaque(0xFF0000));
    EXPECT_EQ(image.at(2, 97), opaque(0x0000FF)) << "drawn after the clip ended";
}

TEST(PngPlayer, SkipsCommandsItCannotDrawAndKeepsGoing) {
    DisplayList list{{60, 60}, {}};
    list.commands.push_back(swiftui::PopClip{}); // no clip to end
    list.commands.push_back(swiftui::FillRect{{nan, 0, 10, 10}, rgb(0xFF0000)});
    list.commands.push_back(swiftui::FillRoundedRect{{0, 0, infinity, 10}, 3, rgb(0xFF0000)});
    list.commands.push_back(swiftui::FillRect{{0, 0, -10, 10}, rgb(0xFF0000)});
    list.commands.push_back(swiftui::ProgressBar{{0, nan, 10, 4}, 0.5, rgb(0xFF0000), rgb(0xFF0000)});
    list.commands.push_back(swiftui::TextRun{{nan, 0, 10, 10}, "x", {}, std::nullopt});
    list.commands.push_back(swiftui::TextRun{{0, 30, 10, 10}, std::string("\xff\0", 2), {}, std::nullopt});
    list.commands.push_back(swiftui::FillRoundedRect{{0, 0, 10, 10}, nan, rgb(0x00FF00)});
    list.commands.push_back(swiftui::PushClip{{nan, 0, 10, 10}, 2}); // skipped: what follows is unclipped
    list.commands.push_back(swiftui::FillRect{{40, 40, 20, 20}, rgb(0x0000FF)});
    // Finite but absurd: drawn (off the canvas or clamped by Cairo), never a crash.
    list.commands.push_back(swiftui::FillRoundedRect{{-1e300, 1e300, 1e300, 1e300}, 1e300, rgb(0xFF0000)});
    list.commands.push_back(swiftui::TextRun{{1e300, -1e300, 1, 1}, "far away", {}, std::nullopt});
    list.commands.push_back(swiftui::ProgressBar{{1e6, 1e6, 1e300, 4}, 0.5, rgb(0xFF0000), rgb(0xFF0000)});
    list.commands.push_back(swiftui::PushClip{{0, 0, 1, 1}, 0}); // never closed
    const DecodedImage image = render(list, 1);
    EXPECT_EQ(image.at(20, 5) >> 24, 0u);
    EXPECT_EQ(image.at(5, 8), opaque(0x00FF00)) << "a NaN radius draws square corners";
    EXPECT_EQ(image.at(50, 50), opaque(0x0000FF));
    EXPECT_TRUE(svgData(list));
    EXPECT_TRUE(pdfData(list));
}

TEST(PngPlayer, DrawsTextInsideItsMeasuredFrame) {
    const PangoTextMeasurer measurer;
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(20, swiftui::Font::Weight::bold);
    style.color = rgb(0xFFFFFF);
    const swiftui::MeasuredText measured = measurer.measure("$2,597", style, infinity, 1);
    const swiftui::Rect frame{10, 10, measured.size.width, measured.size.height};
    DisplayList list{{frame.maxX() + 10, frame.maxY() + 10}, {}};
    list.commands.push_back(swiftui::TextRun{frame, measured.lines[0].text, style, std::nullopt});
    const DecodedImage image = render(list, 2);
    int inked = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.at(x, y) >> 24) == 0) {
                continue;
            }
            ++inked;
            // Glyphs may overhang their advance by a hair; nothing lands further out.
            EXPECT_GE(x, 2 * frame.x - 2);
            EXPECT_LE(x, 2 * frame.maxX() + 2);
            EXPECT_GE(y, 2 * frame.y);
            EXPECT_LE(y, 2 * frame.maxY());
        }
    }
    EXPECT_GT(inked, 300);
}

class WritingFiles : public ::testing::Test {
protected:
    std::filesystem::path folder;
    DisplayList list{{40, 20}, {swiftui::FillRect{{0, 0, 40, 20}, rgb(0x336699)}}};

    void SetUp() override {
        char pattern[] = "/tmp/render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

TEST_F(WritingFiles, WritesEachFormatAndReplacesAnOldFile) {
    const std::string png = folder / "widget.png";
    std::ofstream(png) << "an older file";
    ASSERT_TRUE(writePng(list, 3, png));
    const std::optional<DecodedImage> image = testing::readPng(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 120);
    EXPECT_EQ(image->at(60, 30), opaque(0x336699));

    ASSERT_TRUE(writeSvg(list, folder / "widget.svg"));
    ASSERT_TRUE(writePdf(list, folder / "widget.pdf"));
    std::ifstream svg(folder / "widget.svg");
    const std::string svgText((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(svgText.find("width=\"40pt\" height=\"20pt\""), std::string::npos) << "one unit is one point";
    std::ifstream pdf(folder / "widget.pdf");
    std::string pdfStart(5, ' ');
    pdf.read(pdfStart.data(), 5);
    EXPECT_EQ(pdfStart, "%PDF-");
    EXPECT_EQ(filesInFolder(), 3u) << "no temporary file is left behind";
}

TEST_F(WritingFiles, ReportsWhyAFileCannotBeWrittenAndLeavesNothing) {
    const std::string existing = folder / "existing.png";
    std::ofstream(existing) << "kept";
    std::filesystem::create_directory(folder / "locked");
    chmod((folder / "locked").c_str(), 0500);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"missing folder", folder / "missing" / "widget.png", "No such file or directory"},
        {"a folder in the way", folder.string(), ""},
        {"empty path", "", "empty path"},
    };
    if (geteuid() != 0) { // root writes anywhere
        cases.push_back({"read-only folder", folder / "locked" / "widget.png", "Permission denied"});
    }
    for (const Case& c : cases) {
        const WriteResult result = writePng(list, 2, c.path);
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << c.name << ": " << result.error();
        EXPECT_FALSE(writeSvg(list, c.path)) << c.name;
        EXPECT_FALSE(writePdf(list, c.path)) << c.name;
    }
    EXPECT_EQ(filesInFolder(), 2u);
    std::ifstream kept(existing);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

} // namespace
} // namespace render
