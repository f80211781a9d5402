// The host's drawing verbs end to end: list, render, layout and gallery, as a user runs them.
#include "tests/data/SnapshotDocuments.h"
#include "tests/render/support/PngImage.h"
#include "tests/widgets/ProgramRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using nlohmann::ordered_json;
using ::testing::HasSubstr;
using testing::kNow;
using testing::ProgramRun;
using testing::quoted;

using HostVerbsTest = testing::ProgramFixture;

// Every text command's "text", in painting order.
std::vector<std::string> texts(const ordered_json& layout) {
    std::vector<std::string> found;
    for (const ordered_json& command : layout["commands"]) {
        if (command["op"] == "text") {
            found.push_back(command["text"].get<std::string>());
        }
    }
    return found;
}

const ordered_json* textCommand(const ordered_json& layout, const std::string& text) {
    for (const ordered_json& command : layout["commands"]) {
        if (command["op"] == "text" && command["text"] == text) {
            return &command;
        }
    }
    return nullptr;
}

// Numbers anywhere in the dump are finite: the renderer writes a non-finite one as null.
void expectNoNull(const ordered_json& value, const std::string& where) {
    if (value.is_null()) {
        ADD_FAILURE() << "null at " << where;
    }
    if (value.is_number()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    }
    if (value.is_structured()) {
        for (const auto& [key, child] : value.items()) {
            expectNoNull(child, where + "/" + key);
        }
    }
}

TEST_F(HostVerbsTest, ListNamesTheWidgetsInBundleOrder) {
    const ordered_json widgets = runJson("list --json");
    ASSERT_TRUE(widgets.is_array());
    ASSERT_EQ(widgets.size(), 3U);
    EXPECT_EQ(widgets[0],
              (ordered_json{{"kind", "TessaroTotal"},
                            {"displayName", "Monthly total"},
                            {"description", "This month's spend, the forecast and the last two weeks."},
                            {"families", {"systemSmall", "systemMedium"}}}));
    EXPECT_EQ(widgets[1],
              (ordered_json{{"kind", "TessaroCategories"},
                            {"displayName", "By category"},
                            {"description", "AI models, cloud, databases and communications this month."},
                            {"families", {"systemMedium"}}}));
    EXPECT_EQ(widgets[2], (ordered_json{{"kind", "TessaroSources"},
                                        {"displayName", "Top sources"},
                                        {"description", "Your biggest bills this month, by source."},
                                        {"families", {"systemMedium", "systemLarge"}}}));

    const ProgramRun readable = run("list");
    EXPECT_EQ(readable.code, 0);
    EXPECT_THAT(readable.out, HasSubstr("TessaroCategories: By category\n"));
    EXPECT_THAT(readable.out, HasSubstr("families: systemMedium, systemLarge\n"));
}

TEST_F(HostVerbsTest, RenderWritesEachFormatAtTheFamilysSize) {
    struct Case {
        std::string arguments;
        std::string file;
        int width; // pixels for PNG
        int height;
        std::string magic; // for SVG and PDF
    };
    const Case cases[] = {
        {"TessaroTotal small", "total.png", 340, 340, ""},
        {"TessaroTotal systemMedium --scale 3", "total3.png", 1092, 510, ""},
        {"TessaroSources large --scale 1", "sources.png", 364, 382, ""},
        {"TessaroCategories medium --scale 1.5 --gallery", "categories.png", 546, 255, ""},
        {"TessaroSources medium --placeholder", "sources.svg", 0, 0, "<?xml"},
        {"TessaroTotal medium", "total.pdf", 0, 0, "%PDF-"},
        {"TessaroTotal medium", "upper.PNG", 728, 340, ""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = data.path() / "images" / c.file;
        std::filesystem::create_directories(file.parent_path());
        const ProgramRun result = run("render " + c.arguments + " -o " + quoted(file.string()) + " " + kNow);
        ASSERT_EQ(result.code, 0) << c.arguments << "\n" << result.err;
        const std::string bytes = testing::contents(file);
        if (c.magic.empty()) {
            const auto image = render::testing::readPng(file.string());
            ASSERT_TRUE(image) << c.file;
            EXPECT_EQ(image->width, c.width) << c.file;
            EXPECT_EQ(image->height, c.height) << c.file;
        } else {
            EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.file;
        }
    }
    // Nothing but the images: no temporary left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path() / "images"), {}), 7);
}

TEST_F(HostVerbsTest, LayoutOfTheSampleTotal) {
    const ordered_json layout = runJson(std::string("layout TessaroTotal medium --json --gallery ") + kNow);
    EXPECT_EQ(layout["kind"], "TessaroTotal");
    EXPECT_EQ(layout["family"], "systemMedium");
    EXPECT_EQ(layout["size"], (ordered_json{{"width", 364.0}, {"height", 170.0}}));
    expectNoNull(layout, "");

    const ordered_json* total = textCommand(layout, "$2,597.26");
    ASSERT_NE(total, nullptr) << layout.dump();
    EXPECT_EQ((*total)["font"]["weight"], "bold");
    EXPECT_LE((*total)["font"]["size"].get<double>(), 34);
    EXPECT_GE((*total)["font"]["size"].get<double>(), 17);
    EXPECT_EQ((*total)["color"], "#ebeae6");
    EXPECT_NE(textCommand(layout, "On pace for $3,097"), nullptr);
    EXPECT_NE(textCommand(layout, "SPENT IN OCTOBER"), nullptr);

    // The footer's elapsed time is marked so a live host can redraw it, and counts from the clock.
    const ordered_json* elapsed = textCommand(layout, "0 sec");
    ASSERT_NE(elapsed, nullptr);
    EXPECT_EQ((*elapsed)["elapsedSince"], "2026-10-15T09:30:00.000Z");

    // The widget's shape: clipped to its rounded bounds, on the ink background.
    const ordered_json& commands = layout["commands"];
    EXPECT_EQ(commands.front()["op"], "clip");
    EXPECT_EQ(commands[1]["op"], "roundedRect");
    EXPECT_EQ(commands[1]["color"], "#1c1b19");
    EXPECT_EQ(commands.back()["op"], "endClip");
}

TEST_F(HostVerbsTest, LayoutOfTheSampleCategoriesSharesTheRowWidth) {
    const ordered_json layout =
        runJson(std::string("layout TessaroCategories systemMedium --json --gallery ") + kNow);
    expectNoNull(layout, "");
    // Each row: a track across the row, then the category's fill from the same origin.
    std::vector<double> shares;
    const ordered_json& commands = layout["commands"];
    for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
        const ordered_json& track = commands[i];
        const ordered_json& fill = commands[i + 1];
        if (track["op"] == "rect" && fill["op"] == "rect" && track["frame"][0] == fill["frame"][0] &&
            track["frame"][1] == fill["frame"][1] && track["color"] != fill["color"]) {
            shares.push_back(fill["frame"][2].get<double>() / track["frame"][2].get<double>());
        }
    }
    ASSERT_EQ(shares.size(), 4U) << layout.dump();
    const double expected[] = {0.6069, 0.3365, 0.0412, 0.0154};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(shares[i], expected[i], 0.0005) << i;
    }
    EXPECT_THAT(texts(layout), ::testing::IsSupersetOf({"AI models", "$1,576", "Cloud", "$874"}));
}

TEST_F(HostVerbsTest, WithoutFlagsTheWidgetShowsItsTimeline) {
    // No file: a placed widget shows the empty state; the gallery and the placeholder show the sample.
    EXPECT_THAT(texts(runJson(std::string("layout TessaroSources large --json ") + kNow)),
                ::testing::Contains("Open Tessaro to see your spend here."));
    EXPECT_THAT(texts(runJson(std::string("layout TessaroSources large --json --placeholder ") + kNow)),
                ::testing::Contains("Anthropic"));

    ordered_json document = testing_support::fullDocument();
    document["sources"][0]["name"] = "From the file";
    writeFile(document.dump());
    EXPECT_THAT(texts(runJson(std::string("layout TessaroSources large --json ") + kNow)),
                ::testing::Contains("From the file"));
}

TEST_F(HostVerbsTest, HostileFileDrawsFiniteNumbers) {
    ordered_json document = testing_support::fullDocument();
    document["total"] = 1e308;
    document["forecast"] = -1e308;
    document["budget"] = 1e-300;
    document["month"] = "2026-13";
    document["categories"][0]["name"] = std::string(5000, 'W');
    document["categories"][1]["color"] = "not a colour";
    document["sources"][1]["total"] = 1e308;
    writeFile(document.dump());
    for (const char* arguments : {"TessaroTotal small", "TessaroTotal medium", "TessaroCategories medium",
                                  "TessaroSources medium", "TessaroSources large"}) {
        const ordered_json layout = runJson(std::string("layout ") + arguments + " --json " + kNow);
        expectNoNull(layout, arguments);
        // The file was read, not refused: no empty state.
        EXPECT_THAT(texts(layout),
                    ::testing::Not(::testing::Contains("Open Tessaro to see your spend here.")))
            << arguments;
    }
    // The long name is cut to its row with an ellipsis.
    const ordered_json categories = runJson(std::string("layout TessaroCategories medium --json ") + kNow);
    EXPECT_THAT(texts(categories), ::testing::Contains(::testing::MatchesRegex("W+…")));
}

TEST_F(HostVerbsTest, RequestsTheProgramCannotServeExitWithWhatIsValid) {
    writeFile("{}");
    const std::string png = quoted((data.path() / "out.png").string());
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"unknown kind", "render TessaroNope small -o " + png,
         "valid kinds: TessaroTotal, TessaroCategories, TessaroSources"},
        {"unsupported family", "render TessaroCategories small -o " + png,
         "TessaroCategories supports: systemMedium"},
        {"unsupported large total", "layout TessaroTotal systemLarge --json",
         "TessaroTotal supports: systemSmall, systemMedium"},
        {"unknown family", "layout TessaroTotal huge --json", "valid: small, medium, large"},
        {"other ending", "render TessaroTotal small -o " + quoted((data.path() / "out.jpg").string()),
         "must end in .png, .svg or .pdf"},
        {"no ending", "render TessaroTotal small -o " + quoted((data.path() / "out").string()),
         "must end in .png, .svg or .pdf"},
        {"bad now", "render TessaroTotal small -o " + png + " --now 2026-10-15", "is not a date such as"},
        {"month 13 now", "layout TessaroTotal small --json --now 2026-13-01T00:00:00.000Z", "is not a date"},
        {"gallery and placeholder", "render TessaroTotal small -o " + png + " --gallery --placeholder",
         "--gallery excludes --placeholder"},
        {"zero scale", "render TessaroTotal small -o " + png + " --scale 0", "above 0 and at most 8"},
        {"huge scale", "render TessaroTotal small -o " + png + " --scale 1e9", "above 0 and at most 8"},
        {"no output", "render TessaroTotal small", "--output is required"},
        {"no family", "layout TessaroTotal --json", "FAMILY is required"},
        {"watch without folder", "watch", "--output is required"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.code, 2) << c.name << "\n" << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.name;
        EXPECT_TRUE(result.out.empty()) << c.name << ": " << result.out;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "out.png"));
}

// The request was valid; the file system refused it. That is a failure (1), the same for every verb,
// not a usage error (2), and no help follows the message.
TEST_F(HostVerbsTest, AnOutputThatCannotBeWrittenExitsOneEverywhere) {
    writeFile("{}");
    std::ofstream(data.path() / "out.txt") << "a file, not a folder";
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"render under a file",
         "render TessaroTotal small -o " + quoted((data.path() / "out.txt/a.png").string()), "cannot write"},
        {"render into a missing folder",
         "render TessaroTotal small -o " + quoted((data.path() / "none/a.svg").string()), "cannot write"},
        {"gallery under a file", "gallery -o " + quoted((data.path() / "out.txt/gallery").string()),
         "cannot make the folder"},
        {"gallery into a file", "gallery -o " + quoted((data.path() / "out.txt").string()),
         "cannot make the folder"},
        {"watch under a file", "watch -o " + quoted((data.path() / "out.txt/live").string()),
         "cannot make the folder"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.code, 1) << c.name << "\n" << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.name;
        EXPECT_THAT(result.err, ::testing::Not(HasSubstr("--help"))) << c.name;
    }
}

TEST_F(HostVerbsTest, GalleryWritesEveryWidgetInEverySizeAndTheSheet) {
    const std::filesystem::path folder = data.path() / "made" / "gallery";
    const ProgramRun result = run("gallery -o " + quoted(folder.string()) + " " + kNow);
    ASSERT_EQ(result.code, 0) << result.err;

    const std::set<std::string> expected = {
        "TessaroTotal-systemSmall.png",       "TessaroTotal-systemMedium.png",
        "TessaroCategories-systemMedium.png", "TessaroSources-systemMedium.png",
        "TessaroSources-systemLarge.png",     "gallery.png"};
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, expected);
    // Each path is printed, so a script can say where the images are.
    for (const std::string& name : expected) {
        EXPECT_THAT(result.out, HasSubstr((folder / name).string() + "\n"));
    }
    const auto large = render::testing::readPng((folder / "TessaroSources-systemLarge.png").string());
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 728);
    EXPECT_EQ(large->height, 764);
    // The sheet holds every widget side by side, so it is wider and taller than the largest.
    const auto sheet = render::testing::readPng((folder / "gallery.png").string());
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->width, 364 * 2);
    EXPECT_GT(sheet->height, 382 + 170 * 2);
    // An opaque grey ground with the widgets drawn in: a fifth or more of it is their dark card.
    EXPECT_EQ(sheet->at(0, 0), render::testing::opaque(0xE6E6E9));
    std::size_t card = 0;
    for (const std::uint32_t pixel : sheet->pixels) {
        ASSERT_EQ(pixel >> 24, 0xFFu);
        card += pixel == render::testing::opaque(0x1C1B19) ? 1 : 0;
    }
    EXPECT_GT(card, sheet->pixels.size() / 5);
}

TEST_F(HostVerbsTest, GalleryDefaultsToAFolderInTheCurrentOne) {
    const std::string command = "cd " + quoted(data.path().string()) + " && " +
                                quoted(testing::programPath()) + " gallery >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "gallery" / "gallery.png"));
}

} // namespace
} // namespace tessaro
