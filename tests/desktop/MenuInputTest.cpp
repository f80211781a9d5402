// A widget's right-click menu used as a person uses it, on real display servers: Xvfb with openbox, and
// headless sway. The menu opens with a real right click (xdotool on X11, sway's own cursor on Wayland),
// items are chosen with the pointer or the keys, and what changed is read where a person sees it: on the
// screen and in the saved placements. Nothing here goes through the bus but a removal the person did not
// make.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

// The widget under test: a small Total, which also comes in medium, at this place on the screen.
constexpr int kLeft = 200;
constexpr int kTop = 150;
constexpr int kSmall = 170;
constexpr int kMediumWidth = 364;

// A rectangle of the screen, in pixels; right and bottom are past the last pixel.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.width() << "x" << box.height() << "+" << box.left << "+" << box.top;
}

// Where `check` holds of a pixel, as one box.
Box boxOf(const DecodedImage& image, const std::function<bool(int, int)>& check) {
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (check(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.empty() ? Box{} : box;
}

// Everything that is not the desktop's ground (its colour in the screen's last corner).
Box drawn(const DecodedImage& screen) {
    const std::uint32_t ground = desktopGround(screen);
    return boxOf(screen, [&](int x, int y) { return !near(screen.at(x, y), ground); });
}

Box unite(const Box& a, const Box& b) {
    if (a.empty() || b.empty()) {
        return a.empty() ? b : a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool apart(const Box& a, const Box& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

Box changed(const DecodedImage& before, const DecodedImage& after) {
    return boxOf(after, [&](int x, int y) { return !near(before.at(x, y), after.at(x, y)); });
}

bool light(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

bool dark(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 120 && ((pixel >> 8) & 0xFF) < 120 && (pixel & 0xFF) < 120;
}

const Box kSmallWidget{kLeft, kTop, kLeft + kSmall, kTop + kSmall};
const Box kMediumWidget{kLeft, kTop, kLeft + kMediumWidth, kTop + kSmall};

class MenuFixture {
public:
    explicit MenuFixture(Display display) : session(display, 1, true) {}

    // The host with one small Total placed (and the neighbour, when there is one), once the screen shows it.
    void start() {
        ASSERT_EQ(session.problem(), "");
        session.write(session.containerFile(), testing_support::fullDocument().dump());
        const std::string monitor = session.display() == Display::x11 ? "screen" : "HEADLESS-1";
        const nlohmann::json widget{{"kind", "TessaroTotal"},
                                    {"family", "systemSmall"},
                                    {"monitor", monitor},
                                    {"x", kLeft},
                                    {"y", kTop}};
        nlohmann::json widgets = nlohmann::json::array({widget});
        if (neighbour) {
            widgets.push_back({{"kind", "TessaroTotal"},
                               {"family", "systemSmall"},
                               {"monitor", monitor},
                               {"x", neighbour->left},
                               {"y", neighbour->top}});
        }
        session.write(session.placementsFile(), nlohmann::json{{"widgets", widgets}}.dump());
        if (session.display() == Display::wayland) {
            // Headless sway has no pointer device; without one it offers its clients no pointer.
            const fs::path ready = session.home() / "pointer.out";
            pointer =
                std::make_unique<ChildProcess>(std::vector<std::string>{bin("desktop_virtual_pointer")},
                                               session.options(ready.string(), ready.string() + ".err"));
            ASSERT_TRUE(waitUntil([&] { return readAll(ready) == "ready\n"; }))
                << readAll(ready.string() + ".err");
            moveTo(1700, 100); // where the pointer is, so the pictures leave it out
        }
        host = startDesktopHost({"--now", kNow}, hostOptions(session));
        const Box placed = neighbour ? unite(kSmallWidget, *neighbour) : kSmallWidget;
        if (!screenShows([&](const DecodedImage& screen) { return drawn(screen) == placed; })) {
            dumpScreen();
            FAIL() << "the widget did not show: " << drawn(last) << " drawn\n" << readAll(hostLog());
        }
        desktop = shot();
    }

    // The screen. Sway draws its cursor into the picture: where it is, the ground is painted over it.
    DecodedImage shot() {
        std::optional<DecodedImage> screen = session.screenshot();
        if (!screen) {
            return {};
        }
        if (cursor) {
            const std::uint32_t ground = desktopGround(*screen);
            for (int y = std::max(0, cursor->second - 6); y < std::min(screen->height, cursor->second + 26);
                 ++y) {
                for (int x = std::max(0, cursor->first - 6); x < std::min(screen->width, cursor->first + 26);
                     ++x) {
                    screen->pixels[std::size_t(y) * std::size_t(screen->width) + std::size_t(x)] = ground;
                }
            }
        }
        return std::move(*screen);
    }

    fs::path hostLog() const { return hostLogFile(session); }

    // Polls the screen until `check` holds of it; the last screen is kept for a failure's picture.
    bool screenShows(const std::function<bool(const DecodedImage&)>& check) {
        return waitUntil([&] {
            last = shot();
            return last.width > 0 && check(last);
        });
    }

    void run(const std::vector<std::string>& argv) {
        EXPECT_EQ(runToEnd(argv, session.options("/dev/null", (session.home() / "input.err").string())), 0)
            << readAll(session.home() / "input.err");
    }

    void moveTo(int x, int y) {
        if (session.display() == Display::x11) {
            run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        } else {
            run({"swaymsg", "seat seat0 cursor set " + std::to_string(x) + " " + std::to_string(y)});
            cursor = {x, y};
        }
    }

    void click(int x, int y, int button) {
        moveTo(x, y);
        if (session.display() == Display::x11) {
            run({"xdotool", "click", std::to_string(button)});
        } else {
            const std::string name = "button" + std::to_string(button);
            run({"swaymsg", "seat seat0 cursor press " + name});
            run({"swaymsg", "seat seat0 cursor release " + name});
        }
    }

    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> argv{session.display() == Display::x11 ? "xdotool" : "wtype"};
        for (const std::string& name : names) {
            if (session.display() == Display::x11) {
                argv.insert(argv.end(), {"key", name});
            } else {
                argv.insert(argv.end(), {"-k", name});
            }
        }
        run(argv);
    }

    // Right-clicks the widget and waits for the menu: where its face (the light part) shows on the screen.
    Box openMenu() {
        const DecodedImage before = shot();
        click(kLeft + kSmall / 2, kTop + kSmall / 2, 3);
        Box menu;
        // The menu is there once something light appeared and two screens in a row agree.
        DecodedImage previous;
        const bool open = screenShows([&](const DecodedImage& screen) {
            const bool settled = previous.width == screen.width && changed(previous, screen).empty();
            previous = screen;
            menu = boxOf(screen, [&](int x, int y) {
                const std::uint32_t pixel = screen.at(x, y);
                return light(pixel) && !near(pixel, before.at(x, y));
            });
            return settled && menu.width() > 40 && menu.height() > 40;
        });
        if (!open) {
            ADD_FAILURE() << "no menu opened\n" << readAll(hostLog());
            dumpScreen();
        }
        if (cursor) {
            // Off the menu, so the picture shows all of it, and no item is under the pointer.
            moveTo(kLeft + 10, kTop + 10);
            last = shot();
        }
        return menu;
    }

    // The widget alone on the screen, at `widget`: the menu has gone.
    bool menuClosed(const Box& widget) {
        const bool closed = screenShows([&](const DecodedImage& screen) { return drawn(screen) == widget; });
        if (!closed) {
            ADD_FAILURE() << "the menu stayed open: " << drawn(last) << " drawn\n" << readAll(hostLog());
            dumpScreen();
        }
        return closed;
    }

    // The first widget as saved: its size, and the box it takes on the screen.
    std::string savedFamily() { return saved().first; }
    std::pair<std::string, Box> saved() {
        const nlohmann::json file = nlohmann::json::parse(readAll(session.placementsFile()), nullptr, false);
        if (!file.is_object() || !file["widgets"].is_array() || file["widgets"].empty()) {
            return {};
        }
        const nlohmann::json& widget = file["widgets"][0];
        const int x = widget.value("x", 0);
        const int y = widget.value("y", 0);
        const std::string family = widget.value("family", "");
        return {family, {x, y, x + (family == "systemMedium" ? kMediumWidth : kSmall), y + kSmall}};
    }

    // The screen of a failed case, as PNG, beside the tests: <build>/bin/desktop-failures/.
    void dumpScreen() { keepPicture(last, kFailuresFolder); }

    DisplaySession session;
    std::optional<Box> neighbour; // a second small Total, placed before the host starts
    std::unique_ptr<ChildProcess> pointer;
    std::unique_ptr<ChildProcess> host;
    std::optional<std::pair<int, int>> cursor; // Wayland: where the pointer was put last
    DecodedImage desktop;                      // the screen with the widget placed and no menu
    DecodedImage last;
};

// The menu's rows, top to bottom: the widget's sizes, a separator, "Remove widget", "Add widgets…", "Quit".
enum class Row { small, medium, remove, addWidgets, quit };

// The middle of a row of the open menu: items are all one height; the separator and the menu's padding
// take the rest.
int rowMiddle(const Box& menu, Row row) {
    constexpr int kPadding = 4;
    constexpr int kSeparator = 1;
    constexpr int kItems = 5;
    const double height = double(menu.height() - 2 * kPadding - kSeparator) / kItems;
    const int below = row >= Row::remove ? kSeparator : 0;
    return menu.top + kPadding + below + int(height * (int(row) + 0.5));
}

// Whether a size's item shows ticked: a radio mark filled in, where an empty one is light inside.
bool ticked(const DecodedImage& screen, const Box& menu, Row row) {
    constexpr int kMark = 14; // the mark's middle, from the menu's left edge
    int filled = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            filled += dark(screen.at(menu.left + kMark + dx, rowMiddle(menu, row) + dy)) ? 1 : 0;
        }
    }
    return filled >= 5;
}

struct MenuCase {
    const char* name;
    Display display;
    std::function<void(MenuFixture&)> run;
    bool neighbour = false;
};

std::ostream& operator<<(std::ostream& out, const MenuCase& menuCase) {
    return out << menuCase.name;
}

class MenuInput : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuInput, WorksAsAPersonUsesIt) {
    MenuFixture fixture(GetParam().display);
    if (GetParam().neighbour) {
        // Right of the widget, as close as the gallery would place two: a medium size reaches over it.
        fixture.neighbour = Box{kLeft + kSmall + 24, kTop, kLeft + 2 * kSmall + 24, kTop + kSmall};
    }
    fixture.start();
    if (!::testing::Test::HasFatalFailure()) {
        GetParam().run(fixture);
    }
}

void chooseMediumWithThePointer(MenuFixture& f) {
    Box menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(ticked(f.last, menu, Row::small));
    EXPECT_FALSE(ticked(f.last, menu, Row::medium));
    const int x = menu.left + menu.width() / 2;
    f.moveTo(x, rowMiddle(menu, Row::medium)); // hovered first, as a hand moves, then clicked
    f.click(x, rowMiddle(menu, Row::medium), 1);
    EXPECT_TRUE(f.menuClosed(kMediumWidget));
    EXPECT_TRUE(waitUntil([&] { return f.savedFamily() == "systemMedium"; })) << f.savedFamily();
    // Opened again, the menu ticks the new size.
    menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_FALSE(ticked(f.last, menu, Row::small));
    EXPECT_TRUE(ticked(f.last, menu, Row::medium));
    f.click(1500, 900, 1);
    EXPECT_TRUE(f.menuClosed(kMediumWidget));
}

void chooseMediumWithTheKeys(MenuFixture& f) {
    ASSERT_FALSE(f.openMenu().empty());
    f.keys({"Down", "Down", "Return"}); // the first item, the second, chosen
    EXPECT_TRUE(f.menuClosed(kMediumWidget));
    EXPECT_TRUE(waitUntil([&] { return f.savedFamily() == "systemMedium"; })) << f.savedFamily();
}

// Grown over its neighbour, the widget moves to a free spot: both stay whole on the screen, and the place
// saved is where the widget shows.
void growsOffItsNeighbour(MenuFixture& f) {
    const Box menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    const int x = menu.left + menu.width() / 2;
    f.moveTo(x, rowMiddle(menu, Row::medium));
    f.click(x, rowMiddle(menu, Row::medium), 1);
    std::pair<std::string, Box> saved;
    EXPECT_TRUE(waitUntil([&] {
        saved = f.saved();
        return saved.first == "systemMedium" && apart(saved.second, *f.neighbour);
    })) << readAll(f.session.placementsFile());
    EXPECT_TRUE(f.screenShows([&](const DecodedImage& screen) {
        return drawn(screen) == unite(saved.second, *f.neighbour) &&
               changed(f.desktop, screen) == unite(saved.second, kSmallWidget);
    })) << "drawn "
        << drawn(f.last) << ", saved " << saved.second;
}

void removeWithTheKeys(MenuFixture& f) {
    ASSERT_FALSE(f.openMenu().empty());
    f.keys({"Up", "Up", "Up", "Return"}); // from the last item up to "Remove widget"
    EXPECT_TRUE(f.menuClosed(Box{}));
    EXPECT_TRUE(waitUntil([&] {
        const nlohmann::json file =
            nlohmann::json::parse(readAll(f.session.placementsFile()), nullptr, false);
        return file.is_object() && file["widgets"].empty();
    })) << readAll(f.session.placementsFile());
}

void escapeCloses(MenuFixture& f) {
    ASSERT_FALSE(f.openMenu().empty());
    f.keys({"Escape"});
    EXPECT_TRUE(f.menuClosed(kSmallWidget));
    EXPECT_EQ(f.savedFamily(), "systemSmall");
}

// The sizes' marks are drawn without the theme's SVG pictures: once a menu has been open, the host has
// loaded no SVG renderer (one stayed for the host's life, about 7.5 MB resident), and the current size
// still shows ticked.
void loadsNoSvgRenderer(MenuFixture& f) {
    const Box menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(ticked(f.last, menu, Row::small));
    EXPECT_FALSE(ticked(f.last, menu, Row::medium));
    f.keys({"Escape"});
    EXPECT_TRUE(f.menuClosed(kSmallWidget));
    const std::string maps = readAll("/proc/" + std::to_string(f.host->pid()) + "/maps");
    ASSERT_NE(maps.find("libgtk-3"), std::string::npos) << "not the host's maps";
    EXPECT_EQ(maps.find("librsvg"), std::string::npos);
    EXPECT_EQ(maps.find("libxml2"), std::string::npos);
}

void clickElsewhereCloses(MenuFixture& f) {
    ASSERT_FALSE(f.openMenu().empty());
    f.click(1500, 900, 1); // on the desktop
    EXPECT_TRUE(f.menuClosed(kSmallWidget));
    EXPECT_EQ(f.savedFamily(), "systemSmall");
    EXPECT_TRUE(f.host->running());
}

// What GNOME does while the host runs through XWayland: a person clicks a window the menu's grab never
// sees, and the window manager hands that window the keyboard. Here two X windows stand in for it: one
// active when the menu opens, the other activated through the window manager while it is open.
void anotherWindowTakesTheKeyboard(MenuFixture& f) {
    ChildProcess first({"xmessage", "-name", "first", "-geometry", "+1200+300", "first"},
                       f.session.options());
    ChildProcess second({"xmessage", "-name", "second", "-geometry", "+1200+600", "second"},
                        f.session.options());
    for (const char* name : {"first", "second"}) {
        ASSERT_TRUE(waitUntil([&] {
            return f.session.capture({"xdotool", "search", "--classname", name, "windowactivate", "--sync"})
                       .code == 0;
        })) << name;
    }
    f.desktop = f.shot();
    const Box menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    f.run({"xdotool", "search", "--classname", "first", "windowactivate"});
    // Where the menu was shows the desktop again (the windows' frames change as they take turns).
    EXPECT_TRUE(f.screenShows([&](const DecodedImage& screen) {
        return boxOf(screen,
                     [&](int x, int y) {
                         return x >= menu.left && x < menu.right && y >= menu.top && y < menu.bottom &&
                                !near(screen.at(x, y), f.desktop.at(x, y));
                     })
            .empty();
    })) << "the menu stayed open";
    EXPECT_EQ(f.savedFamily(), "systemSmall");
}

// Removed over the bus while its menu is open, the widget takes its menu with it, and the host goes on.
void menuGoesWithItsWidget(MenuFixture& f) {
    ASSERT_FALSE(f.openMenu().empty());
    f.run({"gdbus", "call", "--session", "--dest", "tessaro.Widgets", "--object-path", "/tessaro/Widgets",
           "--method", "org.gtk.Actions.Activate", "remove", "[<uint32 0>]", "{}"});
    EXPECT_TRUE(f.menuClosed(Box{}));
    EXPECT_TRUE(f.host->running());
    f.host->signal(SIGTERM);
    EXPECT_EQ(f.host->wait(kPatience), 0) << readAll(f.hostLog());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuInput,
    ::testing::Values(
        MenuCase{"X11ChooseMediumWithThePointer", Display::x11, chooseMediumWithThePointer},
        MenuCase{"X11ChooseMediumWithTheKeys", Display::x11, chooseMediumWithTheKeys},
        MenuCase{"X11RemoveWithTheKeys", Display::x11, removeWithTheKeys},
        MenuCase{"X11EscapeCloses", Display::x11, escapeCloses},
        MenuCase{"X11LoadsNoSvgRenderer", Display::x11, loadsNoSvgRenderer},
        MenuCase{"X11ClickElsewhereCloses", Display::x11, clickElsewhereCloses},
        MenuCase{"X11AnotherWindowTakesTheKeyboard", Display::x11, anotherWindowTakesTheKeyboard},
        MenuCase{"X11MenuGoesWithItsWidget", Display::x11, menuGoesWithItsWidget},
        MenuCase{"X11GrowsOffItsNeighbour", Display::x11, growsOffItsNeighbour, true},
        MenuCase{"WaylandChooseMediumWithThePointer", Display::wayland, chooseMediumWithThePointer},
        MenuCase{"WaylandClickElsewhereCloses", Display::wayland, clickElsewhereCloses},
        MenuCase{"WaylandMenuGoesWithItsWidget", Display::wayland, menuGoesWithItsWidget},
        MenuCase{"WaylandGrowsOffItsNeighbour", Display::wayland, growsOffItsNeighbour, true}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::desktop_testing
