// A widget's right-click menu used as a person uses it, on real display servers: Xvfb with openbox, and
// headless sway. The menu opens with a real right click (xdotool on X11, sway's own cursor on Wayland),
// items are chosen with the pointer or the keys, and what changed is read where a person sees it: on the
// screen and in the saved placements. Nothing here goes through the bus but a removal the person did not
// make.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

// Generous: how long a busy machine may take to show something. Nothing is measured against it.
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kNow = "2026-10-15T10:34:20.000Z";

// The widget under test: a small Total, which also comes in medium, at this place on the screen.
constexpr int kLeft = 200;
constexpr int kTop = 150;
constexpr int kSmall = 170;
constexpr int kMediumWidth = 364;
constexpr int kChannelTolerance = 32;

std::string bin(const std::string& program) {
    return std::string(TESSARO_BIN_DIR) + "/" + program;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance) {
            return false;
        }
    }
    return true;
}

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
    const std::uint32_t ground = screen.at(screen.width - 1, screen.height - 1);
    return boxOf(screen, [&](int x, int y) { return !near(screen.at(x, y), ground); });
}

Box changed(const DecodedImage& before, const DecodedImage& after) {
    return boxOf(after, [&](int x, int y) { return !near(before.at(x, y), after.at(x, y)); });
}

const Box kSmallWidget{kLeft, kTop, kLeft + kSmall, kTop + kSmall};
const Box kMediumWidget{kLeft, kTop, kLeft + kMediumWidth, kTop + kSmall};

class MenuFixture {
public:
    explicit MenuFixture(Display display) : session(display, 1, true) {}

    // The host with one small Total placed, once the screen shows it.
    void start() {
        ASSERT_EQ(session.problem(), "");
        session.write(session.containerFile(), testing_support::fullDocument().dump());
        const std::string monitor = session.display() == Display::x11 ? "screen" : "HEADLESS-1";
        const nlohmann::json widget{{"kind", "TessaroTotal"},
                                    {"family", "systemSmall"},
                                    {"monitor", monitor},
                                    {"x", kLeft},
                                    {"y", kTop}};
        session.write(session.placementsFile(), nlohmann::json{{"widgets", {widget}}}.dump());
        if (session.display() == Display::wayland) {
            // Headless sway has no pointer device; without one it offers its clients no pointer.
            const fs::path ready = session.home() / "pointer.out";
            pointer =
                std::make_unique<ChildProcess>(std::vector<std::string>{bin("desktop_virtual_pointer")},
                                               session.options(ready.string(), ready.string() + ".err"));
            ASSERT_TRUE(waitUntil([&] { return readAll(ready) == "ready\n"; }))
                << readAll(ready.string() + ".err");
        }
        host = std::make_unique<ChildProcess>(
            std::vector<std::string>{bin("tessaro-desktop"), "--now", kNow},
            session.options((session.home() / "host.out").string(), hostLog().string()));
        ASSERT_TRUE(screenShows([](const DecodedImage& screen) { return drawn(screen) == kSmallWidget; }))
            << readAll(hostLog());
        desktop = *session.screenshot();
    }

    fs::path hostLog() const { return session.home() / "host.err"; }

    bool waitUntil(const std::function<bool()>& check) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (check()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return check();
    }

    // Polls the screen until `check` holds of it; the last screen is kept for a failure's picture.
    bool screenShows(const std::function<bool(const DecodedImage&)>& check) {
        return waitUntil([&] {
            if (auto screen = session.screenshot()) {
                last = std::move(*screen);
                return check(last);
            }
            return false;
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

    // Right-clicks the widget and waits for the menu: where it shows on the screen.
    Box openMenu() {
        click(kLeft + kSmall / 2, kTop + kSmall / 2, 3);
        Box menu;
        // The menu is there once something beyond the widget changed and two screens in a row agree.
        DecodedImage previous;
        const bool open = screenShows([&](const DecodedImage& screen) {
            const bool settled = previous.width == screen.width && changed(previous, screen).empty();
            previous = screen;
            menu = changed(desktop, screen);
            return settled && !menu.empty();
        });
        if (!open) {
            ADD_FAILURE() << "no menu opened\n" << readAll(hostLog());
            dumpScreen();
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

    std::string savedFamily() {
        const nlohmann::json file = nlohmann::json::parse(readAll(session.placementsFile()), nullptr, false);
        return file.is_object() && file["widgets"].size() == 1 ? file["widgets"][0].value("family", "") : "";
    }

    // The screen of a failed case, as PNG, beside the tests: <build>/bin/desktop-failures/.
    void dumpScreen() {
        const fs::path folder = fs::path(TESSARO_BIN_DIR) / "desktop-failures";
        fs::create_directories(folder);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(last.pixels.data()),
                                                CAIRO_FORMAT_ARGB32, last.width, last.height, last.width * 4);
        cairo_surface_write_to_png(surface, (folder / (name + ".png")).c_str());
        cairo_surface_destroy(surface);
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> pointer;
    std::unique_ptr<ChildProcess> host;
    DecodedImage desktop; // the screen with the widget placed and no menu
    DecodedImage last;
};

// The menu's rows, top to bottom: the widget's sizes, a separator, "Remove widget", "Add widgets…", "Quit".
enum class Row { small, medium, remove, addWidgets, quit };

// The middle of a row of the open menu. Menu items are all one height; the separator and the menu's
// frame take the rest.
int rowMiddle(const Box& menu, Row row) {
    constexpr int kFrame = 4;     // the menu's padding above the first row and below the last
    constexpr int kSeparator = 9; // the separator's height
    const int items = 5;
    const double height = double(menu.height() - 2 * kFrame - kSeparator) / items;
    int index = int(row);
    const int below = row >= Row::remove ? kSeparator : 0;
    return menu.top + kFrame + below + int(height * (index + 0.5));
}

struct MenuCase {
    const char* name;
    Display display;
    std::function<void(MenuFixture&)> run;
};

std::ostream& operator<<(std::ostream& out, const MenuCase& menuCase) {
    return out << menuCase.name;
}

class MenuInput : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuInput, WorksAsAPersonUsesIt) {
    MenuFixture fixture(GetParam().display);
    fixture.start();
    if (!::testing::Test::HasFatalFailure()) {
        GetParam().run(fixture);
    }
}

void chooseMediumWithThePointer(MenuFixture& f) {
    const Box menu = f.openMenu();
    ASSERT_FALSE(menu.empty());
    f.dumpScreen();
    f.moveTo(menu.left + menu.width() / 2, rowMiddle(menu, Row::medium));
    f.click(menu.left + menu.width() / 2, rowMiddle(menu, Row::medium), 1);
    EXPECT_TRUE(f.menuClosed(kMediumWidget));
    EXPECT_TRUE(f.waitUntil([&] { return f.savedFamily() == "systemMedium"; })) << f.savedFamily();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuInput,
    ::testing::Values(MenuCase{"X11ChooseMediumWithThePointer", Display::x11, chooseMediumWithThePointer},
                      MenuCase{"WaylandChooseMediumWithThePointer", Display::wayland,
                               chooseMediumWithThePointer}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::desktop_testing
