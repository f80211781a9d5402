// What the desktop host decides without a display: the placements file, a free spot, desktop-file ids,
// and its command line.
#include "platform/widgetkit/desktop/DesktopFileId.h"
#include "platform/widgetkit/desktop/DesktopOptions.h"
#include "platform/widgetkit/desktop/FreeSpot.h"
#include "platform/widgetkit/desktop/PlacementsFile.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace widgetkit::desktop {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlacementsFile, SavedPlacementsReadBackTheSame) {
    testing_support::TemporaryDirectory folder;
    const fs::path path = folder.path() / "made/on/save/placements.json";
    const DesktopPlacements placements{
        {"TessaroTotal", WidgetFamily::systemSmall, "HDMI-A-1", 40, -20, "Dell Inc.", "DELL U2415"},
        {"TessaroSources", WidgetFamily::systemLarge, "", 0, 900, "", ""}};
    ASSERT_TRUE(savePlacements(path, placements).ok());
    const LoadedPlacements loaded = loadPlacements(path);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.placements, placements);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST(PlacementsFile, MissingFileIsNoPlacementsAndNoProblem) {
    testing_support::TemporaryDirectory folder;
    const LoadedPlacements loaded = loadPlacements(folder.path() / "placements.json");
    EXPECT_TRUE(loaded.placements.empty());
    EXPECT_TRUE(loaded.problems.empty());
}

struct BadFile {
    const char* name;
    const char* text;
};

class UnusablePlacements : public ::testing::TestWithParam<BadFile> {};

// A file that is not a list of placements at all is never overwritten: it is kept whole under .bad and
// the host starts with none. (Faults of single entries keep the other entries: see PlacementModelTest.)
TEST_P(UnusablePlacements, AreKeptAsideWhole) {
    testing_support::TemporaryDirectory folder;
    const fs::path path = folder.write("placements.json", GetParam().text);
    const LoadedPlacements loaded = loadPlacements(path);
    EXPECT_TRUE(loaded.placements.empty());
    ASSERT_EQ(loaded.problems.size(), 1U);
    EXPECT_NE(loaded.problems[0].find("placements.json.bad"), std::string::npos) << loaded.problems[0];
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readAll(folder.path() / "placements.json.bad"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusablePlacements,
                         ::testing::Values(BadFile{"Truncated", R"({"widgets": [{"kind": "TessaroTotal")"},
                                           BadFile{"NotAnObject", R"([1, 2])"},
                                           BadFile{"NoWidgets", R"({"placed": []})"},
                                           BadFile{"WidgetsNotAList", R"({"widgets": {"kind": "K"}})"},
                                           BadFile{"Binary", "\x89PNG\r\n\x1a\n"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlacementsFile, AnEarlierBadFileIsNotOverwritten) {
    testing_support::TemporaryDirectory folder;
    folder.write("placements.json.bad", "first");
    const fs::path path = folder.write("placements.json", "second");
    const LoadedPlacements loaded = loadPlacements(path);
    ASSERT_FALSE(loaded.problems.empty());
    EXPECT_EQ(readAll(folder.path() / "placements.json.bad"), "first");
    EXPECT_EQ(readAll(folder.path() / "placements.json.bad.1"), "second");
}

TEST(PlacementsFile, ComesFromTheConfigurationFolder) {
    {
        const testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(placementsPath("app"), fs::path("/cfg/app/placements.json"));
    }
    const testing_support::ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/cfg");
    const testing_support::ScopedEnvironment home("HOME", "/home/u");
    EXPECT_EQ(placementsPath("app"), fs::path("/home/u/.config/app/placements.json"));
    const testing_support::ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_FALSE(placementsPath("app"));
}

TEST(FreeSpot, FirstSpotIsTheTopLeftCornerWithinTheMargin) {
    const swiftui::Point spot = freeSpot({170, 170}, {1280, 800}, {});
    EXPECT_EQ(spot.x, 24);
    EXPECT_EQ(spot.y, 24);
}

TEST(FreeSpot, NeverOverlapsAPlacedWidget) {
    std::vector<swiftui::Rect> taken;
    for (int i = 0; i < 12; ++i) {
        const swiftui::Point spot = freeSpot({364, 170}, {1280, 800}, taken);
        const swiftui::Rect placed{spot.x, spot.y, 364, 170};
        for (const swiftui::Rect& other : taken) {
            const bool apart = placed.maxX() <= other.x || other.maxX() <= placed.x ||
                               placed.maxY() <= other.y || other.maxY() <= placed.y;
            ASSERT_TRUE(apart) << "widget " << i << " at " << spot.x << "," << spot.y;
        }
        taken.push_back(placed);
        if (taken.size() == 9) {
            break; // three by three fill a 1280 × 800 screen
        }
    }
    // A full screen still gives a spot on it.
    const swiftui::Point spot = freeSpot({364, 382}, {1280, 800}, taken);
    EXPECT_LT(spot.x, 1280);
    EXPECT_LT(spot.y, 800);
}

TEST(FreeSpot, AGrownWidgetMovesOnlyOffAWidgetItNowCovers) {
    // A small widget at (24, 24) grown to medium, with its neighbour 194 points to the right.
    const swiftui::Rect small{24, 24, 170, 170};
    const swiftui::Rect medium{24, 24, 364, 170};
    const swiftui::Rect neighbour{218, 24, 170, 170};
    struct Case {
        const char* name;
        swiftui::Rect before, after;
        std::vector<swiftui::Rect> taken;
        bool moves;
    };
    const Case cases[] = {
        {"alone", small, medium, {}, false},
        {"room beside it", small, medium, {{600, 24, 170, 170}}, false},
        {"grows over its neighbour", small, medium, {neighbour}, true},
        {"stacked on purpose before", {200, 24, 170, 170}, {200, 24, 364, 170}, {neighbour}, false},
        {"shrinks", medium, small, {neighbour}, false},
    };
    for (const Case& each : cases) {
        const std::optional<swiftui::Point> spot =
            spotAfterResize(each.before, each.after, {1280, 800}, each.taken);
        EXPECT_EQ(spot.has_value(), each.moves) << each.name;
        if (spot) {
            const swiftui::Rect placed{spot->x, spot->y, each.after.width, each.after.height};
            for (const swiftui::Rect& other : each.taken) {
                const bool apart = placed.maxX() <= other.x || other.maxX() <= placed.x ||
                                   placed.maxY() <= other.y || other.maxY() <= placed.y;
                EXPECT_TRUE(apart) << each.name << ": at " << spot->x << "," << spot->y;
            }
        }
    }
}

TEST(DesktopFileId, AcceptsOnlyPlainDesktopFileNames) {
    EXPECT_TRUE(isDesktopFileId("tessaro.desktop"));
    EXPECT_TRUE(isDesktopFileId("org.example.Tessaro_App-2.desktop"));
    for (const char* refused :
         {"", ".desktop", "tessaro", "/usr/share/applications/tessaro.desktop", "../x.desktop", "a b.desktop",
          "tessaro.desktop;rm -rf ~", "$(id).desktop", "-x.desktop", "x.desktop\n", ".hidden.desktop"}) {
        EXPECT_FALSE(isDesktopFileId(refused)) << refused;
    }
}

TEST(DesktopOptions, ReadsAddNowAndSession) {
    const std::vector<std::string> arguments{"--now",    "2026-10-15T09:30:00.000Z", "--add", "K", "small",
                                             "--session"};
    const ParsedDesktopOptions parsed = parseDesktopOptions(arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    ASSERT_TRUE(parsed.options->now);
    EXPECT_EQ(parsed.options->now->millisecondsSince1970(), 1792056600000);
    ASSERT_TRUE(parsed.options->add);
    EXPECT_EQ(parsed.options->add->kind, "K");
    EXPECT_EQ(parsed.options->add->family, "small");
    EXPECT_TRUE(parsed.options->session);
}

TEST(DesktopOptions, RefusesWhatItCannotUse) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--now"}, {"--now", "yesterday"}, {"--add", "K"}, {"--frobnicate"}}) {
        const ParsedDesktopOptions parsed = parseDesktopOptions(arguments);
        EXPECT_FALSE(parsed.options) << arguments[0];
        EXPECT_FALSE(parsed.error.empty());
    }
}

} // namespace
} // namespace widgetkit::desktop
