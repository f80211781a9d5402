// The desktop host on real display servers: Xvfb for X11, headless sway for Wayland. Each case places
// widgets, starts the host, and compares what the screen shows with `tessaro-widgets render` of the same
// widget, size, data and clock, by the widget reference test's tolerance. A display server that does
// not start fails the case: it is never skipped.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

std::string document(double total) {
    nlohmann::ordered_json file = testing_support::fullDocument();
    file["total"] = total;
    file["categories"][0]["total"] = total - 874;
    return file.dump();
}

class DesktopFixture {
public:
    DesktopFixture(Display display, int scale) : session(display, scale) {}

    DecodedImage reference(const std::string& kind, const std::string& family, const std::string& now) {
        return renderReference(session, kind, family, session.scale(), now);
    }

    void startHost(std::vector<std::string> arguments = {"--now", kNow}) {
        host = startDesktopHost(std::move(arguments), hostOptions(session));
    }

    fs::path hostLog() const { return hostLogFile(session); }

    // Polls the screen until `check` holds of it, or patience runs out; the last screen's answer. A
    // host that ended will show nothing more: no use waiting for it.
    bool waitForScreen(const std::function<bool(const DecodedImage&)>& check,
                       const std::string& output = "") {
        bool seen = false;
        waitUntil([&] {
            if (const auto screen = session.screenshot(output); screen && check(*screen)) {
                seen = true;
            }
            return seen || (host && !host->running());
        });
        return seen;
    }

    bool shows(const DecodedImage& reference, int x, int y, const std::string& output = "") {
        const int s = session.scale();
        double last = 1;
        DecodedImage lastScreen;
        const bool seen = waitForScreen(
            [&](const DecodedImage& screen) {
                lastScreen = screen;
                last = mismatch(screen, reference, x * s, y * s, desktopGround(screen));
                return last <= kShareTolerance;
            },
            output);
        if (!seen) {
            ADD_FAILURE() << "the screen differs from the reference in " << last * 100
                          << " % of the widget's pixels\n"
                          << readAll(hostLog());
            keepPicture(lastScreen, kFailuresFolder);
            keepPicture(reference, kFailuresFolder, "-reference");
        }
        return seen;
    }

    bool hidden(const DecodedImage& reference, int x, int y) {
        const int s = session.scale();
        return waitForScreen([&](const DecodedImage& screen) {
            return mismatch(screen, reference, x * s, y * s, desktopGround(screen)) > 0.5;
        });
    }

    // What the placements file says, once it says what `check` wants (or patience ran out).
    nlohmann::json placementsOnceThey(const std::function<bool(const nlohmann::json&)>& check) {
        return placementsOnce(session, check);
    }

    int run(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
        return runToEnd(argv, session.options(out, (session.home() / "run.err").string()));
    }

    int gdbus(const std::string& method, const std::vector<std::string>& arguments = {},
              const std::string& out = "/dev/null") {
        std::vector<std::string> argv{
            "gdbus",    "call", "--session", "--dest", "tessaro.Widgets", "--object-path", "/tessaro/Widgets",
            "--method", method};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run(argv, out);
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> host;
};

struct ScreenCase {
    const char* name;
    Display display;
    int scale;
    std::function<void(DesktopFixture&)> run;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& screenCase) {
    return out << screenCase.name;
}

class DesktopScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DesktopScreen, ShowsWhatRenderDraws) {
    DesktopFixture fixture(GetParam().display, GetParam().scale);
    ASSERT_EQ(fixture.session.problem(), "");
    fixture.session.write(fixture.session.containerFile(), document(2597.26));
    GetParam().run(fixture);
}

const std::string kPrimaryX11 = "screen";
const std::string kPrimaryWayland = "HEADLESS-1";

std::string primary(const DesktopFixture& fixture) {
    return fixture.session.display() == Display::x11 ? kPrimaryX11 : kPrimaryWayland;
}

void placedAtSavedPosition(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemMedium", primary(f), 40, 60},
                                {"TessaroSources", "systemLarge", primary(f), 420, 30}}));
    f.startHost();
    EXPECT_TRUE(f.shows(f.reference("TessaroTotal", "medium", kNow), 40, 60));
    EXPECT_TRUE(f.shows(f.reference("TessaroSources", "large", kNow), 420, 30));
}

void missingMonitorShowsOnPrimary(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", "DP-9", 100, 100}}));
    f.startHost();
    EXPECT_TRUE(f.shows(f.reference("TessaroCategories", "medium", kNow), 100, 100));
    f.host->signal(SIGTERM);
    EXPECT_EQ(f.host->wait(kPatience), 0);
    EXPECT_EQ(nlohmann::json::parse(readAll(f.session.placementsFile()))["widgets"][0]["monitor"], "DP-9");
}

void secondMonitorOnly(DesktopFixture& f) {
    ASSERT_EQ(f.session.swaymsg("create_output"), 0);
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", "HEADLESS-2", 30, 50}}));
    f.startHost();
    EXPECT_TRUE(f.shows(f.reference("TessaroCategories", "medium", kNow), 30, 50, "HEADLESS-2"));
}

void belowANormalWindowAndSecondStart(DesktopFixture& f) {
    // Where the gallery opens on both: from the top-left corner on X11 without a window manager, in
    // the middle where sway floats it.
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", primary(f), 560, 300}}));
    f.startHost();
    const DecodedImage widget = f.reference("TessaroCategories", "medium", kNow);
    ASSERT_TRUE(f.shows(widget, 560, 300));
    // A second start asks the first to open the gallery, a normal window, and ends at once.
    EXPECT_EQ(f.run({bin("tessaro-desktop")}), 0);
    EXPECT_TRUE(f.hidden(widget, 560, 300)) << "the gallery did not cover the widget";
    EXPECT_TRUE(f.host->running());
}

void fileReplaced(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", primary(f), 40, 40}}));
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroCategories", "medium", kNow), 40, 40));
    f.session.replace(f.session.containerFile(), document(4321.5));
    EXPECT_TRUE(f.shows(f.reference("TessaroCategories", "medium", kNow), 40, 40));
}

void clockTurnsTheMinute(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemMedium", primary(f), 40, 40}}));
    // Five seconds after start the footer reads "1 hr, 5 min ago", where it read "1 hr, 4 min ago".
    f.startHost({"--now", "2026-10-15T10:34:55.000Z"});
    EXPECT_TRUE(f.shows(f.reference("TessaroTotal", "medium", "2026-10-15T10:35:10.000Z"), 40, 40));
}

void busReload(DesktopFixture& f) {
    // The file is reached through a link, so replacing it where it lives is not seen in the container:
    // only the bus request makes the host read it again.
    const fs::path elsewhere = f.session.home() / "data/elsewhere/widget.json";
    f.session.write(elsewhere, document(2597.26));
    fs::remove(f.session.containerFile());
    fs::create_symlink(elsewhere, f.session.containerFile());
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroCategories", "systemMedium", primary(f), 40, 40}}));
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroCategories", "medium", kNow), 40, 40));
    f.session.replace(elsewhere, document(4321.5));
    const DecodedImage updated = f.reference("TessaroCategories", "medium", kNow);
    EXPECT_EQ(f.gdbus("tessaro.Widgets.ReloadTimelines", {"TessaroCategories"}), 0);
    EXPECT_TRUE(f.shows(updated, 40, 40));
    const fs::path out = f.session.home() / "configurations.txt";
    EXPECT_EQ(f.gdbus("tessaro.Widgets.GetCurrentConfigurations", {}, out.string()), 0);
    EXPECT_EQ(readAll(out), "([('TessaroCategories', 'systemMedium')],)\n");
}

void x11WindowTypeAndState(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(),
                    placements({{"TessaroTotal", "systemSmall", primary(f), 40, 40}}));
    f.startHost();
    ASSERT_TRUE(f.shows(f.reference("TessaroTotal", "small", kNow), 40, 40));
    const fs::path out = f.session.home() / "xprop.txt";
    EXPECT_EQ(f.run({"xprop", "-name", "Monthly total", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "WM_HINTS",
                     "WM_PROTOCOLS", "_NET_WM_USER_TIME"},
                    out.string()),
              0);
    const std::string properties = readAll(out);
    // A normal window kept below (so above a desktop shell's desktop window), taking no focus: the
    // input hint false and no WM_TAKE_FOCUS offer, and no user time to be activated by when mapped.
    EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos) << properties;
    for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_NE(properties.find(state), std::string::npos) << state << "\n" << properties;
    }
    EXPECT_NE(properties.find("accepts input or input focus: False"), std::string::npos) << properties;
    EXPECT_NE(properties.find("WM_PROTOCOLS"), std::string::npos) << properties;
    EXPECT_EQ(properties.find("WM_TAKE_FOCUS"), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_USER_TIME(CARDINAL) = 0"), std::string::npos) << properties;
}

void unreadablePlacements(DesktopFixture& f) {
    f.session.write(f.session.placementsFile(), "{\"widgets\": [ {\"kind\": 3");
    f.startHost();
    // It starts with none (and so opens the gallery), keeps the file aside and says so once.
    fs::path kept = f.session.placementsFile();
    kept += ".bad";
    EXPECT_TRUE(f.waitForScreen([&](const DecodedImage&) { return fs::exists(kept); }));
    EXPECT_EQ(readAll(kept), "{\"widgets\": [ {\"kind\": 3");
    EXPECT_EQ(f.run({bin("tessaro-desktop"), "--add", "TessaroTotal", "small"}), 0);
    f.host->signal(SIGTERM);
    EXPECT_EQ(f.host->wait(kPatience), 0);
    const nlohmann::json saved = nlohmann::json::parse(readAll(f.session.placementsFile()), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["widgets"].size(), 1U);
    const std::string log = readAll(f.hostLog());
    EXPECT_NE(log.find("kept as"), std::string::npos) << log;
    EXPECT_EQ(log.find("kept as"), log.rfind("kept as")) << log;
}

void driven(DesktopFixture& f) {
    // Placed from a script (the first start becomes the host, and opens no gallery), dragged with the
    // pointer, changed by the menu's actions over the bus, then SIGTERM.
    f.startHost({"--now", kNow, "--add", "TessaroTotal", "small"});
    const auto placed = [](std::size_t count) {
        return [count](const nlohmann::json& file) {
            return file.is_object() && file["widgets"].size() == count;
        };
    };
    f.placementsOnceThey(placed(1));
    EXPECT_EQ(f.run({bin("tessaro-desktop"), "--add", "TessaroTotal", "huge"}), 2);
    EXPECT_EQ(f.run({bin("tessaro-desktop"), "--add", "TessaroSources", "medium"}), 0);
    nlohmann::json file = f.placementsOnceThey(placed(2));
    ASSERT_EQ(file["widgets"].size(), 2U);
    const int x = file["widgets"][0]["x"];
    const int y = file["widgets"][0]["y"];
    ASSERT_TRUE(f.shows(f.reference("TessaroTotal", "small", kNow), x, y));

    if (f.session.display() == Display::x11) {
        const std::string from[2] = {std::to_string(x + 80), std::to_string(y + 80)};
        const std::string to[2] = {std::to_string(x + 180), std::to_string(y + 140)};
        EXPECT_EQ(f.run({"xdotool", "mousemove", from[0], from[1], "mousedown", "1", "mousemove",
                         std::to_string(x + 120), std::to_string(y + 100), "mousemove", to[0], to[1],
                         "mouseup", "1"}),
                  0);
        file = f.placementsOnceThey(
            [&](const nlohmann::json& saved) { return saved["widgets"][0]["x"] == x + 100; });
        EXPECT_EQ(file["widgets"][0]["x"], x + 100);
        EXPECT_EQ(file["widgets"][0]["y"], y + 60);
    }

    EXPECT_EQ(f.gdbus("org.gtk.Actions.Activate", {"resize", "[<(uint32 1, 'large')>]", "{}"}), 0);
    file = f.placementsOnceThey(
        [](const nlohmann::json& saved) { return saved["widgets"][1]["family"] == "systemLarge"; });
    EXPECT_EQ(file["widgets"][1]["family"], "systemLarge");
    EXPECT_EQ(f.gdbus("org.gtk.Actions.Activate", {"remove", "[<uint32 0>]", "{}"}), 0);
    file = f.placementsOnceThey(placed(1));
    ASSERT_EQ(file["widgets"].size(), 1U);
    EXPECT_EQ(file["widgets"][0]["kind"], "TessaroSources");

    f.host->signal(SIGTERM);
    EXPECT_EQ(f.host->wait(kPatience), 0);
    EXPECT_EQ(nlohmann::json::parse(readAll(f.session.placementsFile()))["widgets"].size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopScreen,
    ::testing::Values(ScreenCase{"X11PlacedAtSavedPosition", Display::x11, 1, placedAtSavedPosition},
                      ScreenCase{"WaylandPlacedAtSavedPosition", Display::wayland, 1, placedAtSavedPosition},
                      ScreenCase{"X11Scale2", Display::x11, 2, placedAtSavedPosition},
                      ScreenCase{"WaylandScale2", Display::wayland, 2, placedAtSavedPosition},
                      ScreenCase{"WaylandSecondMonitorOnly", Display::wayland, 1, secondMonitorOnly},
                      ScreenCase{"WaylandMissingMonitor", Display::wayland, 1, missingMonitorShowsOnPrimary},
                      ScreenCase{"X11BelowNormalWindow", Display::x11, 1, belowANormalWindowAndSecondStart},
                      ScreenCase{"WaylandBelowNormalWindow", Display::wayland, 1,
                                 belowANormalWindowAndSecondStart},
                      ScreenCase{"WaylandFileReplaced", Display::wayland, 1, fileReplaced},
                      ScreenCase{"X11ClockTurnsTheMinute", Display::x11, 1, clockTurnsTheMinute},
                      ScreenCase{"X11BusReload", Display::x11, 1, busReload},
                      ScreenCase{"X11WindowTypeAndState", Display::x11, 1, x11WindowTypeAndState},
                      ScreenCase{"X11UnreadablePlacements", Display::x11, 1, unreadablePlacements},
                      ScreenCase{"X11Driven", Display::x11, 1, driven},
                      ScreenCase{"WaylandDriven", Display::wayland, 1, driven}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::desktop_testing
