// Where the desktop host puts widgets on real display servers, and what it answers when something in
// the session cannot work. Placement cases: saved positions off the screen, a smaller output, a monitor
// that goes away, panels and bars → every widget shows whole (compared by screenshot with
// `tessaro-widgets render` at the place it must be), and the file holds only places the windows reached.
// Clear-answer cases: each edge of the session answers with one line and the right exit status.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"
#include "tests/desktop/X11Panel.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

// A session bus address where no bus is.
const std::string kNoBus = "unix:path=/nonexistent/bus";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The share of the reference's pixels that differ on screen at (left, top). Unlike the shared
// mismatch(), the reference's transparent and half-covered pixels are left out: a widget moved to
// an edge may sit over a panel or bar, so no one ground colour shows through its corners.
double mismatch(const DecodedImage& screen, const DecodedImage& reference, int left, int top) {
    std::size_t differing = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const int sx = left + x;
            const int sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
                ++differing;
                continue;
            }
            const std::uint32_t a = screen.at(sx, sy);
            const std::uint32_t top = reference.at(x, y);
            if ((top >> 24) != 0xFF) {
                continue; // the rounded corners' edge: what shows through depends on the ground
            }
            if (!near(a, over(top, a))) {
                ++differing;
            }
        }
    }
    return double(differing) / double(reference.pixels.size());
}

class PlacementFixture {
public:
    PlacementFixture(Display display, int scale, bool windowManager)
        : session(display, scale, windowManager) {}

    // `tessaro-widgets render` of the widget at `scale` pixels a point.
    DecodedImage reference(const std::string& kind, const std::string& family, int scale) {
        return renderReference(session, kind, family, scale);
    }

    ChildProcess::Options options(const std::map<std::string, std::string>& environment = {},
                                  const std::string& out = "/dev/null", const std::string& err = "") {
        ChildProcess::Options options =
            session.options(out, err.empty() ? (session.home() / "run.err").string() : err);
        for (const auto& [name, value] : environment) {
            options.environment[name] = value;
        }
        return options;
    }

    void startHost(const std::map<std::string, std::string>& environment = {}) {
        ChildProcess::Options options = hostOptions(session);
        for (const auto& [name, value] : environment) {
            options.environment[name] = value;
        }
        host = startDesktopHost({"--now", kNow}, options);
    }

    fs::path hostLog() const { return hostLogFile(session); }

    // Runs a program in the session to its end: its exit code; what it wrote on stderr in `err`.
    int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {},
            std::string* err = nullptr) {
        const fs::path errFile = session.home() / "run.err";
        const int code = runToEnd(argv, options(environment, "/dev/null", errFile.string()));
        if (err != nullptr) {
            *err = readAll(errFile);
        }
        return code;
    }

    // Whether the screen shows the whole `reference` with its top-left corner at (x, y) in points of
    // `scale`, waiting for it; on failure the screen is kept beside the tests.
    bool shows(const DecodedImage& reference, int x, int y, int scale, const std::string& output = "") {
        double last = 1;
        DecodedImage lastScreen;
        const bool seen = waitUntil([&] {
            const auto screen = session.screenshot(output);
            if (!screen) {
                return false;
            }
            lastScreen = *screen;
            last = mismatch(*screen, reference, x * scale, y * scale);
            return last <= kShareTolerance;
        });
        if (!seen) {
            ADD_FAILURE() << "at (" << x << ", " << y << ") the screen differs from the reference in "
                          << last * 100 << " % of the widget's pixels\n"
                          << readAll(hostLog());
            keepPicture(lastScreen, kFailuresFolder);
        }
        return seen;
    }

    // SIGTERM: the exit status, and the file as it was left.
    std::pair<std::optional<int>, nlohmann::json> stop() {
        host->signal(SIGTERM);
        const std::optional<int> code = host->wait(kPatience);
        return {code, nlohmann::json::parse(readAll(session.placementsFile()), nullptr, false)};
    }

    nlohmann::json savedOnceIt(const std::function<bool(const nlohmann::json&)>& check) {
        return placementsOnce(session,
                              [&](const nlohmann::json& file) { return file.is_object() && check(file); });
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> host;
};

// The size of a reference in points.
int points(int pixels, int scale) {
    return pixels / scale;
}

void expectAt(const nlohmann::json& widget, int x, int y) {
    EXPECT_EQ(widget.value("x", -1), x) << widget.dump();
    EXPECT_EQ(widget.value("y", -1), y) << widget.dump();
}

struct PlacementCase {
    const char* name;
    Display display;
    int scale;
    std::function<void(PlacementFixture&)> run;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& placementCase) {
    return out << placementCase.name;
}

class PlacementScreen : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementScreen, EveryWidgetShowsWhole) {
    PlacementFixture fixture(GetParam().display, GetParam().scale, true);
    ASSERT_EQ(fixture.session.problem(), "");
    fixture.session.write(fixture.session.containerFile(), testing_support::fullDocument().dump());
    GetParam().run(fixture);
}

// Saved where the screen is not: (1900, 1000) showed a 20 × 80 px sliver, a negative one nothing.
void x11OffScreenAndNegative(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "screen", 1900, 1000},
                                {"TessaroCategories", "systemMedium", "screen", -200, -14}}));
    f.startHost();
    const DecodedImage small = f.reference("TessaroTotal", "small", 1);
    const DecodedImage medium = f.reference("TessaroCategories", "medium", 1);
    EXPECT_TRUE(f.shows(small, 1920 - small.width, 1080 - small.height, 1));
    EXPECT_TRUE(f.shows(medium, 0, 0, 1));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(saved.is_object()) << readAll(f.session.placementsFile());
    expectAt(saved["widgets"][0], 1920 - small.width, 1080 - small.height);
    expectAt(saved["widgets"][1], 0, 0);
}

// A small widget near the corner made large (the menu's action): the larger window stays inside too.
void x11GrownAtTheEdge(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroSources", "systemMedium", "screen", 1500, 900}}));
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroSources", "medium", 1), 1500, 900, 1));
    EXPECT_EQ(
        f.run({"gdbus", "call", "--session", "--dest", "tessaro.Widgets", "--object-path", "/tessaro/Widgets",
               "--method", "org.gtk.Actions.Activate", "resize", "[<(uint32 0, 'large')>]", "{}"}),
        0);
    // As wide as before, taller: it moves up only.
    const DecodedImage large = f.reference("TessaroSources", "large", 1);
    EXPECT_TRUE(f.shows(large, 1500, 1080 - large.height, 1));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(saved["widgets"][0].value("family", ""), "systemLarge");
    expectAt(saved["widgets"][0], 1500, 1080 - large.height);
}

// GDK_SCALE=2 on 1920 × 1080 pixels: 960 × 540 points.
void x11Scale2(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroSources", "systemMedium", "screen", 900, 500}}));
    f.startHost();
    const DecodedImage medium = f.reference("TessaroSources", "medium", 2);
    const int x = 960 - points(medium.width, 2);
    const int y = 540 - points(medium.height, 2);
    EXPECT_TRUE(f.shows(medium, x, y, 2));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    expectAt(saved["widgets"][0], x, y);
}

// Under a top panel on X11 (_NET_WORKAREA from openbox), at start and after a drop into the panel.
void x11UnderTopPanel(PlacementFixture& f) {
    constexpr int kPanel = 48;
    X11Panel panel(f.options().environment["DISPLAY"], kPanel);
    if (!waitUntil([&] { return panel.workAreaTop() == kPanel; }, std::chrono::seconds(5))) {
        panel.mapAgain();
    }
    ASSERT_TRUE(waitUntil([&] { return panel.workAreaTop() == kPanel; })) << panel.workAreaTop();
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "screen", 300, 0}}));
    f.startHost();
    const DecodedImage small = f.reference("TessaroTotal", "small", 1);
    ASSERT_TRUE(f.shows(small, 300, kPanel, 1));
    // Dragged with the pointer 200 px right and up into the panel: it lands just below it.
    EXPECT_EQ(f.run({"xdotool", "mousemove", "380", "120", "mousedown", "1", "mousemove", "420", "100",
                     "mousemove", "500", "90", "mousemove", "580", "10", "mouseup", "1"}),
              0);
    const nlohmann::json saved =
        f.savedOnceIt([](const nlohmann::json& file) { return file["widgets"][0].value("x", 0) == 500; });
    expectAt(saved["widgets"][0], 500, kPanel);
    EXPECT_TRUE(f.shows(small, 500, kPanel, 1));
}

// An output turned to scale 2 while the host runs: 960 × 540 points where there were 1920 × 1080.
void waylandScaleChange(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", "HEADLESS-1", 1500, 880},
                                {"TessaroTotal", "systemSmall", "HEADLESS-1", 40, 40}}));
    f.startHost();
    const DecodedImage medium1 = f.reference("TessaroCategories", "medium", 1);
    ASSERT_TRUE(f.shows(medium1, 1500, 880, 1));
    ASSERT_EQ(f.session.swaymsg("output HEADLESS-1 scale 2"), 0);
    const DecodedImage medium2 = f.reference("TessaroCategories", "medium", 2);
    const DecodedImage small2 = f.reference("TessaroTotal", "small", 2);
    const int x = 960 - points(medium2.width, 2);
    const int y = 540 - points(medium2.height, 2);
    EXPECT_TRUE(f.shows(medium2, x, y, 2));
    EXPECT_TRUE(f.shows(small2, 40, 40, 2));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    expectAt(saved["widgets"][0], x, y);
    expectAt(saved["widgets"][1], 40, 40);
}

// The monitor a widget was saved on is gone: it shows on the primary one, inside it, and keeps its own
// monitor and place in the file for when that comes back. (sway 1.7 keeps a disabled output listed, so
// the monitor is gone from the start here.)
void waylandRemovedMonitor(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroSources", "systemLarge", "HEADLESS-2", 1800, 1000}}));
    f.startHost();
    const DecodedImage large = f.reference("TessaroSources", "large", 1);
    EXPECT_TRUE(f.shows(large, 1920 - large.width, 1080 - large.height, 1));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(saved["widgets"][0].value("monitor", ""), "HEADLESS-2");
    expectAt(saved["widgets"][0], 1800, 1000);
}

// Under a bar with an exclusive zone on sway: swaybar at the top, 40 px, a colour of its own.
void waylandUnderTopBar(PlacementFixture& f) {
    constexpr int kBar = 40;
    {
        std::ofstream config(f.session.home() / "sway.config", std::ios::app);
        config << "bar {\n  position top\n  height " << kBar
               << "\n  colors {\n    background #ff0000\n    statusline #ff0000\n  "
                  "}\n}\n";
    }
    ASSERT_EQ(f.session.swaymsg("reload"), 0);
    DecodedImage last;
    const bool barShown = waitUntil([&] {
        const auto screen = f.session.screenshot();
        last = screen.value_or(DecodedImage{});
        return screen && screen->at(1900, kBar - 2) == 0xFFFF0000u;
    });
    if (!barShown) {
        keepPicture(last, kFailuresFolder);
    }
    ASSERT_TRUE(barShown) << "swaybar did not show: " << readAll(f.session.home() / "server.log");
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "HEADLESS-1", 100, 1000},
                                {"TessaroCategories", "systemMedium", "HEADLESS-1", 600, 0}}));
    f.startHost();
    const DecodedImage small = f.reference("TessaroTotal", "small", 1);
    const DecodedImage medium = f.reference("TessaroCategories", "medium", 1);
    // Layer surfaces are placed within the area the bar leaves: the file's positions count from its corner.
    EXPECT_TRUE(f.shows(small, 100, 1080 - small.height, 1));
    EXPECT_TRUE(f.shows(medium, 600, kBar, 1));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    expectAt(saved["widgets"][0], 100, 1080 - kBar - small.height);
    expectAt(saved["widgets"][1], 600, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementScreen,
    ::testing::Values(PlacementCase{"X11OffScreenAndNegative", Display::x11, 1, x11OffScreenAndNegative},
                      PlacementCase{"X11Scale2", Display::x11, 2, x11Scale2},
                      PlacementCase{"X11GrownAtTheEdge", Display::x11, 1, x11GrownAtTheEdge},
                      PlacementCase{"X11UnderTopPanel", Display::x11, 1, x11UnderTopPanel},
                      PlacementCase{"WaylandScaleChange", Display::wayland, 1, waylandScaleChange},
                      PlacementCase{"WaylandRemovedMonitor", Display::wayland, 1, waylandRemovedMonitor},
                      PlacementCase{"WaylandUnderTopBar", Display::wayland, 1, waylandUnderTopBar}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Each edge of the session answered clearly: one line, and an exit status that says what happened.
using ClearAnswerCase = PlacementCase;

class ClearAnswer : public ::testing::TestWithParam<ClearAnswerCase> {};

TEST_P(ClearAnswer, SaysWhatHappened) {
    PlacementFixture fixture(GetParam().display, GetParam().scale, GetParam().display == Display::x11);
    ASSERT_EQ(fixture.session.problem(), "");
    fixture.session.write(fixture.session.containerFile(), testing_support::fullDocument().dump());
    GetParam().run(fixture);
}

// Every change fails to save: told once, tried again each time, and the end says it failed.
void readOnlyConfigFolder(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "HEADLESS-1", 40, 40}}));
    const std::string before = readAll(f.session.placementsFile());
    ASSERT_EQ(::chmod(f.session.placementsFile().parent_path().c_str(), 0555), 0);
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroTotal", "small", 1), 40, 40, 1));
    for (const char* family : {"medium", "large"}) {
        std::string err;
        EXPECT_EQ(f.run({bin("tessaro-desktop"), "--add", "TessaroSources", family}, {}, &err), 0) << err;
    }
    ASSERT_TRUE(waitUntil([&] { return readAll(f.hostLog()).find("not saved") != std::string::npos; }));
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 1);
    const std::string log = readAll(f.hostLog());
    EXPECT_EQ(occurrences(log, "placements not saved"), 1U) << log;
    EXPECT_NE(log.find("Permission denied"), std::string::npos) << log;
    EXPECT_EQ(readAll(f.session.placementsFile()), before);
}

// Without a bus, --add would become a second host that never returns.
void noBusAdd(PlacementFixture& f) {
    std::string err;
    EXPECT_EQ(f.run({bin("tessaro-desktop"), "--add", "TessaroTotal", "small"},
                    {{"DBUS_SESSION_BUS_ADDRESS", kNoBus}}, &err),
              1);
    EXPECT_NE(err.find("no session bus"), std::string::npos) << err;
    EXPECT_EQ(occurrences(err, "\n"), 1U) << err;
    EXPECT_FALSE(fs::exists(f.session.placementsFile()));
}

// Without a bus a host still runs; a second start cannot reach it and says so rather than drawing
// every widget again.
void noBusSecondStart(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "screen", 40, 40}}));
    f.startHost({{"DBUS_SESSION_BUS_ADDRESS", kNoBus}});
    ASSERT_TRUE(f.shows(f.reference("TessaroTotal", "small", 1), 40, 40, 1));
    std::string err;
    EXPECT_EQ(f.run({bin("tessaro-desktop")}, {{"DBUS_SESSION_BUS_ADDRESS", kNoBus}}, &err), 1);
    EXPECT_NE(err.find("without a session bus"), std::string::npos) << err;
    EXPECT_TRUE(f.host->running());
    EXPECT_EQ(f.stop().first, 0);
}

// GDK_BACKEND naming a display the session does not have: replaced, in one line, and the widgets show.
void backendThatCannotWork(PlacementFixture& f, const std::string& asked) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall",
                                 f.session.display() == Display::x11 ? "screen" : "HEADLESS-1", 40, 40}}));
    f.startHost({{"GDK_BACKEND", asked}});
    EXPECT_TRUE(f.shows(f.reference("TessaroTotal", "small", 1), 40, 40, 1));
    const std::string log = readAll(f.hostLog());
    EXPECT_EQ(occurrences(log, "GDK_BACKEND=" + asked + " cannot be used"), 1U) << log;
}

// Some bad entries: the good ones show, each bad one is named, the whole file is kept as .bad.
void partlyBadPlacements(PlacementFixture& f) {
    nlohmann::json list = placementList({{"TessaroTotal", "systemSmall", "screen", 40, 40},
                                         {"TessaroCategories", "systemMedium", "screen", 300, 40}});
    list[1]["x"] = "300";
    list.push_back({{"kind", "TessaroSources"}, {"monitor", "screen"}, {"x", 0}, {"y", 0}});
    const std::string original = nlohmann::json{{"widgets", list}}.dump();
    f.session.write(f.session.placementsFile(), original);
    f.startHost();
    EXPECT_TRUE(f.shows(f.reference("TessaroTotal", "small", 1), 40, 40, 1));
    const std::string log = readAll(f.hostLog());
    EXPECT_NE(log.find("widget 1 left out: x: not a whole number"), std::string::npos) << log;
    EXPECT_NE(log.find("widget 2 left out: family: missing"), std::string::npos) << log;
    fs::path kept = f.session.placementsFile();
    kept += ".bad";
    EXPECT_EQ(readAll(kept), original);
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    ASSERT_EQ(saved["widgets"].size(), 1U);
    EXPECT_EQ(saved["widgets"][0]["kind"], "TessaroTotal");
}

// A kind the bundle does not have is an error of the call, naming the kinds there are.
void unknownKindOverTheBus(PlacementFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", "screen", 40, 40}}));
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroTotal", "small", 1), 40, 40, 1));
    const auto call = [&](const std::string& kind, std::string* err) {
        return f.run({"gdbus", "call", "--session", "--dest", "tessaro.Widgets", "--object-path",
                      "/tessaro/Widgets", "--method", "tessaro.Widgets.ReloadTimelines", kind},
                     {}, err);
    };
    std::string err;
    EXPECT_NE(call("TessaroNope", &err), 0);
    EXPECT_NE(err.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos) << err;
    for (const char* kind : {"TessaroTotal", "TessaroCategories", "TessaroSources"}) {
        EXPECT_NE(err.find(kind), std::string::npos) << err;
    }
    EXPECT_EQ(call("TessaroCategories", &err), 0) << err;
}

// More placements than are ever shown: the first 64 show, the rest stay in the file, one line says so.
void beyondTheMostShown(PlacementFixture& f) {
    std::vector<Placed> many;
    for (int i = 0; i < 66; ++i) {
        many.push_back({"TessaroTotal", "systemSmall", "screen", 20 * (i % 16), 20 * (i / 16)});
    }
    f.session.write(f.session.placementsFile(), placements(many));
    f.startHost();
    const fs::path out = f.session.home() / "configurations.txt";
    const auto shown = [&] {
        runToEnd({"gdbus", "call", "--session", "--dest", "tessaro.Widgets", "--object-path",
                  "/tessaro/Widgets", "--method", "tessaro.Widgets.GetCurrentConfigurations"},
                 f.options({}, out.string()));
        return occurrences(readAll(out), "'TessaroTotal'");
    };
    EXPECT_TRUE(waitUntil([&] { return shown() == 64; }, std::chrono::seconds(120))) << shown();
    const std::string log = readAll(f.hostLog());
    EXPECT_EQ(occurrences(log, "beyond the first 64"), 1U) << log;
    const auto [code, saved] = f.stop();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(saved["widgets"].size(), 66U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearAnswer,
    ::testing::Values(ClearAnswerCase{"WaylandReadOnlyConfigFolder", Display::wayland, 1,
                                      readOnlyConfigFolder},
                      ClearAnswerCase{"X11NoBusAdd", Display::x11, 1, noBusAdd},
                      ClearAnswerCase{"X11NoBusSecondStart", Display::x11, 1, noBusSecondStart},
                      ClearAnswerCase{"X11WaylandAskedWithoutWayland", Display::x11, 1,
                                      [](PlacementFixture& f) { backendThatCannotWork(f, "wayland"); }},
                      ClearAnswerCase{"WaylandX11AskedWithoutX", Display::wayland, 1,
                                      [](PlacementFixture& f) { backendThatCannotWork(f, "x11"); }},
                      ClearAnswerCase{"X11PartlyBadPlacements", Display::x11, 1, partlyBadPlacements},
                      ClearAnswerCase{"X11UnknownKindOverTheBus", Display::x11, 1, unknownKindOverTheBus},
                      ClearAnswerCase{"X11BeyondTheMostShown", Display::x11, 1, beyondTheMostShown}),
    [](const ::testing::TestParamInfo<ClearAnswerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::desktop_testing
