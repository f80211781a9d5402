// Where the desktop host puts widgets and what it answers at the edges, decided without a display:
// keeping a widget inside a work area, which monitor a placement names, a placements file with some
// bad entries, save failures in the log, and the display backend chosen.
#include "platform/widgetkit/desktop/BackendChoice.h"
#include "platform/widgetkit/desktop/KeepInside.h"
#include "platform/widgetkit/desktop/MonitorIdentity.h"
#include "platform/widgetkit/desktop/PlacementsFile.h"
#include "platform/widgetkit/desktop/SaveReport.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace widgetkit::desktop {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string rather than throwing, so a comparison with
// the expected text fails and shows the difference.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Boxes are written x, y, width, height: {1556, 910, 364, 170} ends at 1556 + 364 = 1920 and 910 +
// 170 = 1080, exactly the corner of a 1920 × 1080 area.
struct InsideCase {
    const char* name;
    ScreenBox widget;
    // The area is what panels and docks leave free, so it need not start at 0, 0: a 32-point top
    // panel on a 1280 × 800 screen gives {0, 32, 1280, 768}.
    ScreenBox area;
    ScreenBox shown;
};

class KeepInside : public ::testing::TestWithParam<InsideCase> {};

TEST_P(KeepInside, ShowsTheWholeWidgetWhenItFits) {
    EXPECT_EQ(keepInside(GetParam().widget, GetParam().area), GetParam().shown);
}

// The far edge is pulled in first and the near edge wins last. PastTheBottomRight gives 1920 − 170
// = 1750 and 1080 − 170 = 910. A widget 364 wide in an area 320 wide would land at −44, so it goes
// to the area's left edge at 0 instead. The size comes back unchanged even when it does not fit,
// and an area of zero size leaves the position alone, as there is nothing to hold it against.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepInside,
    ::testing::Values(
        InsideCase{"AlreadyInsideStays", {40, 60, 364, 170}, {0, 0, 1920, 1080}, {40, 60, 364, 170}},
        InsideCase{
            "TouchingTheCornerStays", {1556, 910, 364, 170}, {0, 0, 1920, 1080}, {1556, 910, 364, 170}},
        // A saved (1900, 1000) showed a 20 × 80 sliver.
        InsideCase{"PastTheBottomRight", {1900, 1000, 170, 170}, {0, 0, 1920, 1080}, {1750, 910, 170, 170}},
        InsideCase{"NegativePosition", {-200, -14, 170, 170}, {0, 0, 1280, 800}, {0, 0, 170, 170}},
        InsideCase{"UnderATopPanel", {1204, -14, 170, 170}, {0, 32, 1280, 768}, {1110, 32, 170, 170}},
        InsideCase{"AboveABottomPanel", {100, 700, 364, 170}, {0, 0, 1280, 760}, {100, 590, 364, 170}},
        InsideCase{"BesideALeftDock", {10, 300, 170, 170}, {64, 0, 1856, 1080}, {64, 300, 170, 170}},
        // A scale-2 output of 1920 × 1080 pixels is 960 × 540 points.
        InsideCase{"OutputScaledDown", {1500, 800, 364, 382}, {0, 0, 960, 540}, {596, 158, 364, 382}},
        InsideCase{
            "WiderThanTheAreaShowsItsLeftPart", {300, 10, 364, 170}, {0, 0, 320, 240}, {0, 10, 364, 170}},
        InsideCase{
            "TallerThanTheAreaShowsItsTop", {10, 100, 170, 382}, {0, 20, 640, 300}, {10, 20, 170, 382}},
        InsideCase{"NoAreaKnownLeavesIt", {5000, 5000, 170, 170}, {0, 0, 0, 0}, {5000, 5000, 170, 170}}),
    [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

struct MonitorCase {
    const char* name;
    MonitorIdentity saved;
    std::vector<MonitorIdentity> present;
    // An index into `present`, or nullopt when no monitor there can stand for the saved one.
    std::optional<std::size_t> found;
};

class FindMonitor : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(FindMonitor, NamesTheSameScreenAcrossBackends) {
    EXPECT_EQ(findMonitor(GetParam().saved, GetParam().present), GetParam().found);
}

// The fields are connector, make and model. The connector is spelled as Wayland does it, which
// lets the cases below set HDMI-A-1 against the X11 spellings HDMI-1 and HDMI1.
const MonitorIdentity kDellOnHdmi{"HDMI-A-1", "Dell Inc.", "DELL U2415"};
const MonitorIdentity kLgOnDp{"DP-1", "LG Electronics", "LG HDR 4K"};

// Make and model decide before the connector: the Dell is followed to DP-2 although its old
// HDMI-A-1 now holds a Samsung. The connector decides between twin screens, and also when the
// saved screen is nowhere to be seen or was never recorded. Connectors match across spellings, so
// "--" has nothing left to compare and must not match an empty name. Each index expected is 1, so
// a lookup that simply took the first monitor would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindMonitor,
    ::testing::Values(
        MonitorCase{"SameConnectorAndScreen", kDellOnHdmi, {kLgOnDp, kDellOnHdmi}, 1},
        MonitorCase{"OldFileWithConnectorOnly", {"DP-1", "", ""}, {kDellOnHdmi, kLgOnDp}, 1},
        MonitorCase{"ScreenMovedToAnotherConnector",
                    kDellOnHdmi,
                    {{"HDMI-A-1", "Samsung", "S24"}, {"DP-2", "Dell Inc.", "DELL U2415"}},
                    1},
        // X11 names connectors as its driver does and GDK gives no model there.
        MonitorCase{"WaylandSavedSeenOnX11", kDellOnHdmi, {{"DP-1", "", ""}, {"HDMI-1", "DEL", ""}}, 1},
        MonitorCase{"X11SavedSeenOnWayland", {"HDMI1", "", ""}, {kLgOnDp, kDellOnHdmi}, 1},
        MonitorCase{"TwinScreensByConnector",
                    {"DP-2", "Dell Inc.", "DELL U2415"},
                    {{"DP-1", "Dell Inc.", "DELL U2415"}, {"DP-2", "Dell Inc.", "DELL U2415"}},
                    1},
        MonitorCase{
            "AnotherScreenOnTheSameConnector", kDellOnHdmi, {kLgOnDp, {"HDMI-A-1", "Samsung", "S24"}}, 1},
        MonitorCase{"RemovedMonitor", {"DP-9", "", ""}, {kDellOnHdmi, kLgOnDp}, std::nullopt},
        MonitorCase{"NoConnectorAndNoScreen", {"", "", ""}, {{"", "", ""}}, std::nullopt},
        MonitorCase{"SpellingOnlyIsNotAConnector", {"--", "", ""}, {{"", "", ""}}, std::nullopt}),
    [](const ::testing::TestParamInfo<MonitorCase>& info) { return std::string(info.param.name); });

struct PartialCase {
    const char* name;
    const char* entries; // the list's entries, as JSON
    // Kinds in the order the file lists them; dropping an entry must not reorder the others.
    std::vector<std::string> kept;
    // INDEX counts from 0 over the entries as written in the file, bad ones included, so a user
    // can find the entry by it.
    std::vector<std::string> dropped; // "widget INDEX left out: FIELD: …", as the log starts each
};

class PartialPlacements : public ::testing::TestWithParam<PartialCase> {};

// The good entries stay, each bad one is named with its field, and the whole file is kept aside.
TEST_P(PartialPlacements, KeepTheGoodEntries) {
    testing_support::TemporaryDirectory folder;
    const std::string original = std::string(R"({"widgets": [)") + GetParam().entries + "]}";
    const fs::path path = folder.write("placements.json", original);
    const LoadedPlacements loaded = loadPlacements(path);
    std::vector<std::string> kinds;
    for (const DesktopPlacement& placement : loaded.placements) {
        kinds.push_back(placement.kind);
    }
    EXPECT_EQ(kinds, GetParam().kept);
    // Saving stays allowed because the original has been copied aside and nothing can be lost.
    EXPECT_TRUE(loaded.mayWrite);
    // One problem for each bad entry plus a last one telling where the copy is, so two bad entries
    // make three. This stops the test on a mismatch because the lines below index into the list.
    ASSERT_EQ(loaded.problems.size(), GetParam().dropped.size() + 1);
    // Only a part of each line is compared, so a case may leave the reason open, as
    // PositionFarAway does after "y: ".
    for (std::size_t i = 0; i < GetParam().dropped.size(); ++i) {
        EXPECT_NE(loaded.problems[i].find(GetParam().dropped[i]), std::string::npos)
            << loaded.problems[i] << "\nwanted: " << GetParam().dropped[i];
    }
    EXPECT_NE(loaded.problems.back().find("kept as " + (folder.path() / "placements.json.bad").string()),
              std::string::npos)
        << loaded.problems.back();
    EXPECT_EQ(readAll(folder.path() / "placements.json.bad"), original);
    // Written back with the good ones: the next start finds nothing to say and nothing to keep.
    const LoadedPlacements again = loadPlacements(path);
    // No save was called in between, so the first load must itself have rewritten the file without
    // the bad entries.
    EXPECT_TRUE(again.problems.empty());
    // Whole placements are compared, not just kinds, so monitor and position must survive the
    // rewrite too. EveryEntryBad checks the same for an empty list.
    EXPECT_EQ(again.placements, loaded.placements);
    // The name a second copy would take, with .bad already there.
    EXPECT_FALSE(fs::exists(folder.path() / "placements.json.bad.1"));
}

// Builds the entry by joining adjacent literals, so `kind` must be a string literal and the result
// can sit between raw strings in a `const char*` field. It leaves out monitorMake, which is
// optional.
#define GOOD(kind) R"({"kind":")" kind R"(","family":"small","monitor":"DP-1","x":10,"y":20})"

// A missing monitor is reported but an empty one is not. A number in quotes and 0.5 both fail as
// whole numbers, and an optional field such as monitorMake still costs the entry its place when it
// has the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartialPlacements,
    ::testing::Values(
        PartialCase{"MissingField",
                    GOOD("A") R"(,{"kind":"B","family":"small","x":0,"y":0},)" GOOD("C"),
                    {"A", "C"},
                    {"widget 1 left out: monitor: missing"}},
        PartialCase{"UnknownFamily",
                    R"({"kind":"A","family":"huge","monitor":"","x":0,"y":0},)" GOOD("B"),
                    {"B"},
                    {"widget 0 left out: family: unknown size 'huge'"}},
        PartialCase{"PositionAsText",
                    GOOD("A") R"(,{"kind":"B","family":"small","monitor":"","x":"0","y":0})",
                    {"A"},
                    {"widget 1 left out: x: not a whole number"}},
        PartialCase{"PositionFarAway",
                    GOOD("A") R"(,{"kind":"B","family":"small","monitor":"","x":0,"y":1e12})",
                    {"A"},
                    {"widget 1 left out: y: "}},
        PartialCase{"EmptyKindAndNotAnObject",
                    R"({"kind":"","family":"small","monitor":"","x":0,"y":0},7,)" GOOD("C"),
                    {"C"},
                    {"widget 0 left out: kind: empty", "widget 1 left out: entry: not an object"}},
        PartialCase{"MistypedMonitorMake",
                    GOOD("A") R"(,{"kind":"B","family":"small","monitor":"","monitorMake":3,"x":0,"y":0})",
                    {"A"},
                    {"widget 1 left out: monitorMake: not a string"}},
        PartialCase{"EveryEntryBad",
                    R"({"kind":"A","family":"small","monitor":"","x":0.5,"y":0})",
                    {},
                    {"widget 0 left out: x: not a whole number"}}),
    [](const ::testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

// When no copy can be made, the good entry is still loaded for showing, but the file must stay as
// it is: writing the good entries back would destroy the only record of the bad one.
TEST(PartialPlacements, AreNotWrittenOverWhenTheOriginalCannotBeKept) {
    testing_support::TemporaryDirectory folder;
    const std::string original = R"({"widgets": [)" GOOD("A") R"(,{"kind":"B"}]})";
    const fs::path path = folder.write("placements.json", original);
    // The names a copy could take are all taken by folders.
    fs::create_directory(folder.path() / "placements.json.bad");
    // Together with .bad this blocks .bad.1 to .bad.999. The bound follows the number of names the
    // load tries; if it tried more, it would find a free one and mayWrite would be true.
    for (int n = 1; n < 1000; ++n) {
        fs::create_directory(folder.path() / ("placements.json.bad." + std::to_string(n)));
    }
    const LoadedPlacements loaded = loadPlacements(path);
    ASSERT_EQ(loaded.placements.size(), 1U);
    EXPECT_FALSE(loaded.mayWrite);
    EXPECT_EQ(readAll(path), original);
}

// A missing monitorMake loads as an empty string, and saving leaves an empty one out instead of
// writing "", so an old file does not gain the field.
TEST(PlacementsFile, OldFilesWithoutTheScreenReadAndStayWithout) {
    testing_support::TemporaryDirectory folder;
    const fs::path path = folder.write("placements.json", R"({"widgets": [)" GOOD("A") "]}");
    const LoadedPlacements loaded = loadPlacements(path);
    ASSERT_EQ(loaded.placements.size(), 1U);
    EXPECT_EQ(loaded.placements[0].monitor, "DP-1");
    EXPECT_EQ(loaded.placements[0].monitorMake, "");
    ASSERT_TRUE(savePlacements(path, loaded.placements).ok());
    EXPECT_EQ(readAll(path).find("monitorMake"), std::string::npos) << readAll(path);
}

// `record` returns the line to log, or nothing when there is no news. The steps depend on their
// order: a success is not announced itself, but it clears the remembered cause, which is why the
// last `denied` is told again.
TEST(SaveReport, TellsEachCauseOnceUntilASaveWorks) {
    SaveReport report;
    const auto denied = render::WriteResult::failure("cannot write /c/placements.json: Permission denied");
    const auto full =
        render::WriteResult::failure("cannot write /c/placements.json: No space left on device");
    const std::optional<std::string> first = report.record(denied);
    ASSERT_TRUE(first);
    EXPECT_NE(first->find("Permission denied"), std::string::npos) << *first;
    EXPECT_TRUE(report.failing());
    EXPECT_FALSE(report.record(denied)) << "the same cause told twice";
    EXPECT_TRUE(report.record(full)) << "a new cause not told";
    EXPECT_FALSE(report.record(render::WriteResult::success()));
    EXPECT_FALSE(report.failing());
    EXPECT_TRUE(report.record(denied)) << "failing again after a save that worked is news";
}

struct BackendCase {
    const char* name;
    // An empty string stands for the variable not being set.
    const char* asked; // GDK_BACKEND
    DisplaysFound found;
    // nullopt when no display answers; gdkBackend is then empty as well.
    std::optional<DesktopBackend> backend;
    const char* gdkBackend;
    const char* note; // a part of the line logged; "" for none
};

class ChooseBackend : public ::testing::TestWithParam<BackendCase> {};

TEST_P(ChooseBackend, HonoursTheUserWhereItCanWork) {
    const BackendChoice choice = chooseBackend(GetParam().asked, GetParam().found);
    EXPECT_EQ(choice.backend, GetParam().backend);
    EXPECT_EQ(choice.gdkBackend, GetParam().gdkBackend);
    // An empty note needs its own check, because searching for "" succeeds in any text and would
    // let an unwanted note pass.
    if (*GetParam().note == '\0') {
        EXPECT_EQ(choice.note, "");
    } else {
        EXPECT_NE(choice.note.find(GetParam().note), std::string::npos) << choice.note;
        EXPECT_EQ(choice.note.find('\n'), std::string::npos) << "one line";
    }
}

// The flags are, in order: a Wayland compositor answers, it offers layer-shell, an X display
// answers. kGnome therefore has Wayland without layer-shell, plus XWayland.
constexpr DisplaysFound kSway{true, true, false};
constexpr DisplaysFound kSwayWithXWayland{true, true, true};
constexpr DisplaysFound kGnome{true, false, true};
constexpr DisplaysFound kGnomeWithoutXWayland{true, false, false};
constexpr DisplaysFound kX11{false, false, true};
constexpr DisplaysFound kNothing{false, false, false};

// Left to itself the host takes layer-shell, then X11; plain Wayland windows come only when the
// compositor lacks layer-shell and no X display answers. A request is read as a list and its first
// usable name wins, so "broadway,x11,wayland" gives x11 with no note about the skipped name. If
// none is usable, the host's own choice applies and the note names the request and the reason.
// With no display at all nothing can replace it, so the note says only that none opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseBackend,
    ::testing::Values(
        BackendCase{"UnsetOnSway", "", kSway, DesktopBackend::layerShell, "wayland", ""},
        BackendCase{"UnsetOnGnome", "", kGnome, DesktopBackend::x11, "x11", "XWayland"},
        BackendCase{"UnsetOnX11", "", kX11, DesktopBackend::x11, "x11", ""},
        BackendCase{"UnsetWithoutDisplay", "", kNothing, std::nullopt, "", "cannot open a display"},
        BackendCase{"X11AskedOnSwayWithXWayland", "x11", kSwayWithXWayland, DesktopBackend::x11, "x11", ""},
        BackendCase{"WaylandAskedOnSway", "wayland", kSwayWithXWayland, DesktopBackend::layerShell, "wayland",
                    ""},
        BackendCase{"WaylandAskedOnGnome", "wayland", kGnome, DesktopBackend::x11, "x11",
                    "GDK_BACKEND=wayland cannot be used (the Wayland compositor offers no layer-shell"},
        BackendCase{"WaylandAskedWithoutXWayland", "wayland", kGnomeWithoutXWayland, DesktopBackend::plain,
                    "wayland", "plain windows"},
        BackendCase{"X11AskedWithoutX", "x11", kSway, DesktopBackend::layerShell, "wayland",
                    "GDK_BACKEND=x11 cannot be used (no display of that kind answers here); using Wayland"},
        BackendCase{"FirstThatWorks", "broadway,x11,wayland", kSwayWithXWayland, DesktopBackend::x11, "x11",
                    ""},
        BackendCase{"AnyLetsTheHostChoose", "*", kGnome, DesktopBackend::x11, "x11", "XWayland"},
        BackendCase{"UnknownBackend", "quartz", kX11, DesktopBackend::x11, "x11",
                    "GDK_BACKEND=quartz cannot be used"},
        BackendCase{"AskedAndNothingAnswers", "x11", kNothing, std::nullopt, "",
                    "GDK_BACKEND=x11: cannot open a display"}),
    [](const ::testing::TestParamInfo<BackendCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace widgetkit::desktop
