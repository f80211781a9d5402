// The widgets on an X11 desktop without a compositor (Xvfb with openbox, the root painted a flat
// colour): cut to their rounded shape, stacked above a desktop shell's desktop window and below normal
// windows whatever is clicked, and never taking the focus. Real clicks through the window manager
// (xdotool); what the screen shows is compared with `tessaro-widgets render` of the same widget.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

// The desktop shell's window: a colour of its own, so the screen shows whether it covers something.
constexpr std::uint32_t kDesktopWindowColour = 0x2e5e3e;

std::string hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", unsigned(rgb));
    return text;
}

// A widget with its size, for the cases that click on it or look past its edges.
struct LayerWidget {
    std::string kind;
    std::string family; // as `render` names it
    int x;
    int y;
    int width; // in points
    int height;
};

const LayerWidget kSmallTotal{"TessaroTotal", "small", 40, 40, 170, 170};
const LayerWidget kLargeSources{"TessaroSources", "large", 300, 40, 364, 382};

class LayerFixture {
public:
    explicit LayerFixture(int scale) : session(Display::x11, scale, true) {}

    void place(const std::vector<LayerWidget>& widgets) {
        std::vector<Placed> list;
        for (const LayerWidget& each : widgets) {
            list.push_back({each.kind, systemFamily(each.family), "screen", each.x, each.y});
        }
        // Qualified: the fixture's own placements() reads the file back.
        session.write(session.placementsFile(), desktop_testing::placements(list));
        placed = widgets;
    }

    void startHost() { host = startDesktopHost({"--now", kNow}, hostOptions(session)); }

    fs::path hostLog() const { return hostLogFile(session); }

    DecodedImage reference(const LayerWidget& widget) {
        return renderReference(session, widget.kind, widget.family, session.scale());
    }

    // Every placed widget on screen as `render` draws it, laid over the ground the screen shows in its
    // last corner (where no widget is).
    bool showsEveryWidget() {
        bool all = true;
        for (const LayerWidget& widget : placed) {
            const DecodedImage picture = reference(widget);
            const int s = session.scale();
            double last = 1;
            const bool seen = waitUntil([&] {
                const auto screen = session.screenshot();
                if (!screen) {
                    return false;
                }
                last = mismatch(*screen, picture, widget.x * s, widget.y * s, desktopGround(*screen));
                return last <= kShareTolerance;
            });
            if (!seen) {
                ADD_FAILURE() << widget.kind << " differs from the reference in " << last * 100
                              << " % of its pixels\n"
                              << readAll(hostLog());
            }
            all = all && seen;
        }
        return all;
    }

    // A screen pixel at a point's top-left pixel, as 0xRRGGBB.
    std::uint32_t pixelAt(const DecodedImage& screen, int x, int y) const {
        return screen.at(x, y) & 0xFFFFFF;
    }

    // A test window (x11_test_window), once it says it is mapped; its id.
    unsigned long openTestWindow(const std::vector<std::string>& arguments, const fs::path& out) {
        std::vector<std::string> argv{bin("x11_test_window")};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        testWindows.push_back(std::make_unique<ChildProcess>(
            argv, session.options(out.string(), (session.home() / "test-window.err").string())));
        unsigned long id = 0;
        waitUntil([&] { return std::sscanf(readAll(out).c_str(), "mapped %lx", &id) == 1; });
        EXPECT_NE(id, 0UL) << readAll(session.home() / "test-window.err");
        return id;
    }

    int xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return session.capture(argv).code;
    }

    // The host's visible windows, by asking the server for windows of the host's process.
    std::vector<unsigned long> hostWindows() {
        std::istringstream ids(
            session.capture({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(host->pid())})
                .text);
        std::vector<unsigned long> windows;
        for (unsigned long id = 0; ids >> id;) {
            windows.push_back(id);
        }
        return windows;
    }

    // The managed windows bottom to top, as the window manager says.
    std::vector<unsigned long> stacking() {
        const std::string text = session.capture({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).text;
        std::vector<unsigned long> windows;
        for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
            windows.push_back(std::stoul(text.substr(at), nullptr, 16));
        }
        return windows;
    }

    unsigned long activeWindow() {
        const std::string text = session.capture({"xdotool", "getactivewindow"}).text;
        return text.empty() ? 0 : std::stoul(text);
    }

    nlohmann::json placements() {
        return nlohmann::json::parse(readAll(session.placementsFile()), nullptr, false);
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> host;
    std::vector<std::unique_ptr<ChildProcess>> testWindows;
    std::vector<LayerWidget> placed;
};

std::string at(int value, int scale) {
    return std::to_string(value * scale);
}

// Each placed widget's corner pixels and two more towards the middle, at each corner (outside the
// rounding), show `colour`: what is below, not black.
void expectCornersShow(LayerFixture& f, const DecodedImage& screen, std::uint32_t colour) {
    const int s = f.session.scale();
    for (const LayerWidget& widget : f.placed) {
        const int left = widget.x * s;
        const int top = widget.y * s;
        const int right = (widget.x + widget.width) * s - 1;
        const int bottom = (widget.y + widget.height) * s - 1;
        for (int k = 0; k < 3 * s; ++k) {
            for (const auto& [x, y] : {std::pair{left + k, top},
                                       {left, top + k},
                                       {right - k, top},
                                       {right, bottom - k},
                                       {left + k, bottom},
                                       {right - k, bottom}}) {
                EXPECT_EQ(hex(f.pixelAt(screen, x, y)), hex(colour))
                    << widget.kind << " at " << x << "," << y;
            }
        }
    }
}

// The edge pixels the cut keeps in the first widget's top-left corner (the reference's at least half
// covered, not wholly) show the widget's own colour, opaque: nothing blends them with what is below, so
// left translucent they would show darkened.
void expectOpaqueEdges(LayerFixture& f, const DecodedImage& screen, const DecodedImage& reference) {
    const int s = f.session.scale();
    const LayerWidget& w = f.placed.front();
    int edges = 0;
    for (int y = 0; y < 20 * s; ++y) {
        for (int x = 0; x < 20 * s; ++x) {
            const std::uint32_t pixel = reference.at(x, y);
            const std::uint32_t alpha = pixel >> 24;
            if (alpha < 128 || alpha == 255) {
                continue;
            }
            ++edges;
            const std::uint32_t shown = f.pixelAt(screen, w.x * s + x, w.y * s + y);
            for (int shift : {0, 8, 16}) {
                const int own = int(((pixel >> shift) & 0xFF) * 255 / alpha);
                EXPECT_NEAR(int((shown >> shift) & 0xFF), own, 4) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(edges, 0);
}

// The transparent corners show the root, the edges are clean, and the widget is the reference laid
// over the root.
void cornersShowTheDesktop(LayerFixture& f) {
    f.place({kSmallTotal, kLargeSources});
    f.startHost();
    ASSERT_TRUE(f.showsEveryWidget());
    const auto screen = f.session.screenshot();
    ASSERT_TRUE(screen);
    expectCornersShow(f, *screen, DisplaySession::kRootColour);
    expectOpaqueEdges(f, *screen, f.reference(kSmallTotal));
}

// The presses a test window printed, one a line.
std::string pressesIn(const fs::path& out) {
    std::string presses;
    std::istringstream lines(readAll(out));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("press")) {
            presses += line + "\n";
        }
    }
    return presses;
}

// Clicks at `points` (screen pixels), in order; the presses of them that the desktop window, printing
// to `out`, got. `points` ends with one the desktop window gets: once that one is there, every one
// before it that reached the desktop window is there too, as clicks arrive in order.
std::string clicksReachingTheDesktopWindow(LayerFixture& f, const fs::path& out,
                                           const std::vector<std::pair<int, int>>& points) {
    const std::string before = pressesIn(out);
    for (const auto& [x, y] : points) {
        EXPECT_EQ(f.xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }
    const std::string last =
        "press 1 " + std::to_string(points.back().first) + " " + std::to_string(points.back().second) + "\n";
    EXPECT_TRUE(waitUntil([&] { return pressesIn(out).ends_with(last); })) << readAll(out);
    return pressesIn(out).substr(before.size());
}

std::string press(int x, int y) {
    return "press 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A click in a widget's transparent corners reaches the desktop window below; one in its middle does
// not: the presses the desktop window gets of a click beside the widget, at its top-left corner, its
// middle and its bottom-right corner.
void expectCornerClicksReachTheDesktopWindow(LayerFixture& f, const fs::path& out) {
    const int s = f.session.scale();
    const LayerWidget& w = f.placed.front();
    const int left = w.x * s;
    const int top = w.y * s;
    const int right = (w.x + w.width) * s - 1;
    const int bottom = (w.y + w.height) * s - 1;
    const int middleX = (w.x + w.width / 2) * s;
    const int middleY = (w.y + w.height / 2) * s;
    EXPECT_EQ(clicksReachingTheDesktopWindow(f, out,
                                             {{1500, 900}, {left, top}, {middleX, middleY}, {right, bottom}}),
              press(1500, 900) + press(left, top) + press(right, bottom));
}

// A desktop shell's full-screen desktop window, mapped after the host and clicked (beside the widgets
// and in their transparent corners), stays below them.
void desktopWindowMappedAfterAndClicked(LayerFixture& f) {
    f.place({kSmallTotal, kLargeSources});
    f.startHost();
    ASSERT_TRUE(f.showsEveryWidget());
    const std::vector<unsigned long> widgets = f.hostWindows();
    ASSERT_EQ(widgets.size(), 2U);

    const fs::path out = f.session.home() / "desktop-window.out";
    const unsigned long desktop = f.openTestWindow({"desktop", hex(kDesktopWindowColour)}, out);
    ASSERT_TRUE(waitUntil([&] {
        const auto screen = f.session.screenshot();
        return screen && f.pixelAt(*screen, 1500, 900) == kDesktopWindowColour;
    }));
    expectCornerClicksReachTheDesktopWindow(f, out);

    const std::vector<unsigned long> order = f.stacking();
    const auto position = [&](unsigned long id) {
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    for (unsigned long widget : widgets) {
        EXPECT_GT(position(widget), position(desktop)) << "a widget is stacked below the desktop window";
        EXPECT_LT(position(widget), std::ptrdiff_t(order.size()));
    }
    EXPECT_TRUE(f.showsEveryWidget());
    const auto screen = f.session.screenshot();
    ASSERT_TRUE(screen);
    expectCornersShow(f, *screen, kDesktopWindowColour);
}

// How many of the first widget's faint edge pixels (a tenth to two fifths covered, in its top-left
// corner) differ on screen from `below`, of how many there are: a compositor blends them over what is
// below; without one they are cut off, as they would show dark.
std::pair<int, int> faintEdgePixelsShown(LayerFixture& f, const DecodedImage& reference,
                                         std::uint32_t below) {
    const auto screen = f.session.screenshot();
    if (!screen) {
        return {-1, -1};
    }
    const int s = f.session.scale();
    const LayerWidget& w = f.placed.front();
    int shown = 0;
    int faint = 0;
    for (int y = 0; y < 20 * s; ++y) {
        for (int x = 0; x < 20 * s; ++x) {
            const std::uint32_t alpha = reference.at(x, y) >> 24;
            if (alpha >= 26 && alpha <= 102) {
                ++faint;
                shown += f.pixelAt(*screen, w.x * s + x, w.y * s + y) != below ? 1 : 0;
            }
        }
    }
    return {shown, faint};
}

// With a compositor the window's alpha shows what is below, edges blended; without one the window is
// cut. Both are followed while the host runs: a compositor that starts, and one that ends. Either way
// a click in a corner reaches the desktop window below.
void compositorComesAndGoes(LayerFixture& f) {
    f.place({kSmallTotal});
    const fs::path out = f.session.home() / "desktop-window.out";
    f.openTestWindow({"desktop", hex(kDesktopWindowColour)}, out);
    f.startHost();
    ASSERT_TRUE(f.showsEveryWidget());
    const DecodedImage reference = f.reference(kSmallTotal);
    std::pair<int, int> faint;
    const auto edgesCut = [&] {
        faint = faintEdgePixelsShown(f, reference, kDesktopWindowColour);
        return faint.second > 0 && faint.first == 0;
    };
    const auto edgesBlended = [&] {
        faint = faintEdgePixelsShown(f, reference, kDesktopWindowColour);
        return faint.second > 0 && faint.first == faint.second;
    };
    EXPECT_TRUE(edgesCut()) << faint.first << " of " << faint.second << " faint edge pixels shown";

    auto compositor = std::make_unique<ChildProcess>(
        std::vector<std::string>{"xcompmgr"},
        f.session.options("/dev/null", (f.session.home() / "xcompmgr.err").string()));
    EXPECT_TRUE(waitUntil(edgesBlended))
        << faint.first << " of " << faint.second << " faint edge pixels shown\n"
        << readAll(f.session.home() / "xcompmgr.err");
    EXPECT_TRUE(f.showsEveryWidget());
    auto screen = f.session.screenshot();
    ASSERT_TRUE(screen);
    expectCornersShow(f, *screen, kDesktopWindowColour);
    expectCornerClicksReachTheDesktopWindow(f, out);

    compositor.reset();
    EXPECT_TRUE(waitUntil(edgesCut)) << faint.first << " of " << faint.second << " faint edge pixels shown";
    EXPECT_TRUE(f.showsEveryWidget());
    screen = f.session.screenshot();
    ASSERT_TRUE(screen);
    expectCornersShow(f, *screen, kDesktopWindowColour);
    expectCornerClicksReachTheDesktopWindow(f, out);
}

// A click and a drag on a widget leave the focus with the normal window that has it.
void focusStaysWithTheActiveWindow(LayerFixture& f) {
    f.place({kSmallTotal});
    f.startHost();
    ASSERT_TRUE(f.showsEveryWidget());
    const fs::path out = f.session.home() / "normal-window.out";
    const unsigned long normal = f.openTestWindow({"normal", "a05030", "1200", "500", "300", "200"}, out);
    ASSERT_TRUE(waitUntil([&] { return f.activeWindow() == normal; })) << readAll(out);

    const int s = f.session.scale();
    const LayerWidget& w = kSmallTotal;
    const std::string x = at(w.x + 80, s);
    const std::string y = at(w.y + 80, s);
    EXPECT_EQ(f.xdotool({"mousemove", x, y, "click", "1"}), 0);
    EXPECT_EQ(f.xdotool({"mousemove", x, y, "mousedown", "1", "mousemove", at(w.x + 120, s), at(w.y + 100, s),
                         "mousemove", at(w.x + 180, s), at(w.y + 140, s), "mouseup", "1"}),
              0);
    // The drag is saved once the host has had every press and release, the click's too.
    ASSERT_TRUE(waitUntil([&] {
        const nlohmann::json saved = f.placements();
        return saved.is_object() && saved["widgets"][0]["x"] == w.x + 100;
    })) << readAll(f.session.placementsFile());
    EXPECT_EQ(f.activeWindow(), normal);
    EXPECT_EQ(readAll(out).find("focus out"), std::string::npos) << readAll(out);
}

struct LayerCase {
    const char* name;
    int scale;
    std::function<void(LayerFixture&)> run;
};

std::ostream& operator<<(std::ostream& out, const LayerCase& layerCase) {
    return out << layerCase.name;
}

class X11Layer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(X11Layer, OnTheDesktop) {
    LayerFixture fixture(GetParam().scale);
    ASSERT_EQ(fixture.session.problem(), "");
    fixture.session.write(fixture.session.containerFile(), testing_support::fullDocument().dump());
    GetParam().run(fixture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11Layer,
    ::testing::Values(LayerCase{"CornersShowTheDesktop", 1, cornersShowTheDesktop},
                      LayerCase{"CornersShowTheDesktopScale2", 2, cornersShowTheDesktop},
                      LayerCase{"DesktopWindowMappedAfterAndClicked", 1, desktopWindowMappedAfterAndClicked},
                      LayerCase{"CompositorComesAndGoes", 1, compositorComesAndGoes},
                      LayerCase{"FocusStaysWithTheActiveWindow", 1, focusStaysWithTheActiveWindow}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::desktop_testing
