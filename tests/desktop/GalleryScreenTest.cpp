// The widget gallery on real display servers, used as a person would: it opens as a dialog of its own
// size (floating on a tiling compositor), named in the user's language and by the application's id; the
// keyboard alone chooses a widget; its previews are the widgets at their real size, so what it shows
// equals `tessaro-widgets render` of the same widget at the screen's scale.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

const std::string kApplicationId = "tessaro.Widgets";

// Where the reference's opaque pixels (the widget inside its rounded corners) appear on the screen
// within the tolerance, if anywhere. A few probe pixels rule out most places before the full count.
std::optional<std::pair<int, int>> find(const DecodedImage& screen, const DecodedImage& reference) {
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            if ((reference.at(x, y) >> 24) == 0xFF) {
                opaque.emplace_back(x, y);
            }
        }
    }
    if (opaque.empty()) {
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> probes;
    for (std::size_t i = 0; i < 24; ++i) {
        probes.push_back(opaque[(i * 7919) % opaque.size()]);
    }
    const auto allowed = std::size_t(double(opaque.size()) * kShareTolerance);
    for (int top = 0; top + reference.height <= screen.height; ++top) {
        for (int left = 0; left + reference.width <= screen.width; ++left) {
            bool probed = true;
            for (const auto& [x, y] : probes) {
                if (!near(screen.at(left + x, top + y), reference.at(x, y))) {
                    probed = false;
                    break;
                }
            }
            if (!probed) {
                continue;
            }
            std::size_t differing = 0;
            for (const auto& [x, y] : opaque) {
                if (!near(screen.at(left + x, top + y), reference.at(x, y)) && ++differing > allowed) {
                    break;
                }
            }
            if (differing <= allowed) {
                return std::make_pair(left, top);
            }
        }
    }
    return std::nullopt;
}

class GalleryFixture {
public:
    GalleryFixture(Display display, int scale) : session(display, scale, display == Display::x11) {}

    // Starts the host with no widget placed: it opens the gallery. `accessible`: its toolkit offers
    // its tree to assistive technologies on the session's accessibility bus.
    void startHost(const std::string& locale = "C", bool accessible = false) {
        ChildProcess::Options options = hostOptions(session);
        options.environment["LC_ALL"] = locale;
        if (accessible) {
            options.environment["NO_AT_BRIDGE"] = "0";
            options.environment["GTK_A11Y"] = "";
        }
        host = startDesktopHost({"--now", kNow}, options);
    }

    fs::path hostLog() const { return hostLogFile(session); }

    DecodedImage reference(const std::string& kind, const std::string& family) {
        return renderReference(session, kind, family, session.scale());
    }

    std::string run(const std::vector<std::string>& argv) { return session.capture(argv).text; }

    // What the placements file says once it says what `check` wants (or patience ran out).
    nlohmann::json placementsOnceThey(const std::function<bool(const nlohmann::json&)>& check) {
        return placementsOnce(session, check);
    }

    // The screen as PNG beside the tests, to look at: <build>/bin/gallery-screens/.
    void keepScreen(const std::string& suffix) {
        if (std::optional<DecodedImage> screen = session.screenshot()) {
            keepPicture(std::move(*screen), "gallery-screens", suffix);
        }
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> host;
};

// Every window sway holds, with whether it floats.
void collect(const nlohmann::json& node, bool floating, std::vector<std::pair<nlohmann::json, bool>>& found) {
    if (node.contains("app_id") && node["app_id"].is_string()) {
        found.emplace_back(node, floating);
    }
    for (const char* key : {"nodes", "floating_nodes"}) {
        if (node.contains(key)) {
            for (const nlohmann::json& child : node[key]) {
                collect(child, floating || std::string(key) == "floating_nodes", found);
            }
        }
    }
}

// Tiled, sway would stretch it over the whole 1920×1080 output. Floating, it keeps the size it asked
// for, and its title and app id say what it is, in the user's language.
TEST(GalleryScreen, FloatsAtItsOwnSizeOnATilingCompositor) {
    GalleryFixture f(Display::wayland, 1);
    ASSERT_EQ(f.session.problem(), "");
    f.startHost("de_DE.UTF-8");
    std::optional<std::pair<nlohmann::json, bool>> gallery;
    ASSERT_TRUE(waitUntil([&] {
        std::vector<std::pair<nlohmann::json, bool>> windows;
        collect(nlohmann::json::parse(f.run({"swaymsg", "-t", "get_tree"}), nullptr, false), false, windows);
        for (const auto& window : windows) {
            if (window.first["app_id"] == kApplicationId && window.first["visible"] == true) {
                gallery = window;
            }
        }
        return gallery.has_value();
    })) << readAll(f.hostLog());
    const nlohmann::json& node = gallery->first;
    EXPECT_TRUE(gallery->second) << "tiled: " << node.dump();
    EXPECT_EQ(node["name"], "Widgets hinzufügen");
    const nlohmann::json& rect = node["rect"];
    EXPECT_LT(rect["width"].get<int>(), 1920) << node.dump();
    EXPECT_LT(rect["height"].get<int>(), 1080) << node.dump();
    // The large preview beside the medium one: the window is wider than the two side by side.
    EXPECT_GT(node["window_rect"]["width"].get<int>(), 364 + 364) << node.dump();
    EXPECT_EQ(node["window_rect"]["width"], node["geometry"]["width"]) << node.dump();
    EXPECT_EQ(node["window_rect"]["height"], node["geometry"]["height"]) << node.dump();
}

// On X11: a dialog that cannot be resized, whose WM_CLASS is the application's id (as the desktop
// file's StartupWMClass says); Tab moves between the previews, Return places the focused one; the
// widget's window is titled with its name.
TEST(GalleryScreen, KeyboardChoosesAWidgetOnX11) {
    GalleryFixture f(Display::x11, 1);
    ASSERT_EQ(f.session.problem(), "");
    f.startHost();
    ASSERT_TRUE(waitUntil([&] {
        return f.run({"xdotool", "getwindowfocus", "getwindowname"}) == "Add widgets\n";
    })) << "the gallery never had the focus\n"
        << readAll(f.hostLog());

    const std::string facts =
        f.run({"xprop", "-name", "Add widgets", "WM_CLASS", "_NET_WM_WINDOW_TYPE", "WM_NORMAL_HINTS"});
    EXPECT_NE(facts.find("WM_CLASS(STRING) = \"tessaro.Widgets\", \"tessaro.Widgets\""), std::string::npos)
        << facts;
    EXPECT_NE(facts.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << facts;
    const auto sizeAfter = [&](const std::string& label) {
        const std::size_t at = facts.find(label);
        return at == std::string::npos
                   ? std::string()
                   : facts.substr(at + label.size(), facts.find('\n', at) - at - label.size());
    };
    EXPECT_NE(sizeAfter("program specified minimum size: "), "") << facts;
    EXPECT_EQ(sizeAfter("program specified minimum size: "), sizeAfter("program specified maximum size: "))
        << facts;

    // The first preview (Monthly total, small) has the focus when the gallery opens.
    const auto count = [](std::size_t widgets) {
        return [widgets](const nlohmann::json& file) {
            return file.is_object() && file["widgets"].size() == widgets;
        };
    };
    ASSERT_EQ(f.session.capture({"xdotool", "key", "--delay", "100", "Tab", "Return"}).code, 0);
    nlohmann::json file = f.placementsOnceThey(count(1));
    ASSERT_EQ(file["widgets"].size(), 1U) << readAll(f.hostLog());
    EXPECT_EQ(file["widgets"][0]["kind"], "TessaroTotal");
    EXPECT_EQ(file["widgets"][0]["family"], "systemMedium");
    ASSERT_EQ(f.session.capture({"xdotool", "key", "--delay", "100", "Tab", "Return"}).code, 0);
    file = f.placementsOnceThey(count(2));
    ASSERT_EQ(file["widgets"].size(), 2U) << readAll(f.hostLog());
    EXPECT_EQ(file["widgets"][1]["kind"], "TessaroCategories");
    EXPECT_EQ(file["widgets"][1]["family"], "systemMedium");

    EXPECT_TRUE(waitUntil([&] {
        return f.session.capture({"xdotool", "search", "--name", "^By category$"}).code == 0;
    })) << "no window titled with the widget's name";
    f.keepScreen("-chosen");
    // Escape closes it.
    ASSERT_EQ(f.session.capture({"xdotool", "key", "Escape"}).code, 0);
    EXPECT_TRUE(waitUntil([&] {
        return f.session.capture({"xdotool", "search", "--name", "^Add widgets$"}).code != 0;
    })) << "Escape left the gallery open";
}

// What a screen reader finds in the gallery, read over AT-SPI as Orca reads it: every preview a
// button the keyboard reaches, named with the widget and its size in the user's language.
TEST(GalleryScreen, PreviewsAreNamedButtonsForScreenReaders) {
    GalleryFixture f(Display::x11, 1);
    ASSERT_EQ(f.session.problem(), "");
    f.startHost("de_DE.UTF-8", true);
    const std::vector<std::string> script{
        "/usr/bin/python3", std::string(TESSARO_SOURCE_DIR) + "/tests/desktop/accessible-buttons.py",
        kApplicationId};
    const std::string expected = "Monatssumme hinzufügen, Klein\tfocusable\n"
                                 "Monatssumme hinzufügen, Mittel\tfocusable\n"
                                 "Nach Kategorie hinzufügen, Mittel\tfocusable\n"
                                 "Top-Quellen hinzufügen, Mittel\tfocusable\n"
                                 "Top-Quellen hinzufügen, Groß\tfocusable\n";
    std::string buttons;
    EXPECT_TRUE(waitUntil([&] {
        buttons = f.session.capture(script).text;
        return buttons == expected;
    })) << buttons
        << readAll(f.session.home() / "capture.log") << readAll(f.hostLog());
}

struct SharpCase {
    const char* name;
    Display display;
    int scale;
};

std::ostream& operator<<(std::ostream& out, const SharpCase& sharpCase) {
    return out << sharpCase.name;
}

class GalleryPreviews : public ::testing::TestWithParam<SharpCase> {};

// A preview is the widget itself, at its size and the screen's scale: the screen holds the very
// pixels `render` draws, texts included (at half size, or drawn at scale 1 and stretched, it would not).
TEST_P(GalleryPreviews, AreTheWidgetsAtTheirRealSize) {
    GalleryFixture f(GetParam().display, GetParam().scale);
    ASSERT_EQ(f.session.problem(), "");
    f.session.write(f.session.containerFile(), testing_support::fullDocument().dump());
    // The first preview: at the top of the gallery, seen whatever the screen's size.
    const DecodedImage reference = f.reference("TessaroTotal", "small");
    ASSERT_GT(reference.width, 0);
    EXPECT_EQ(reference.width, 170 * GetParam().scale);
    f.startHost();
    std::optional<std::pair<int, int>> at;
    const bool seen = waitUntil([&] {
        const std::optional<DecodedImage> screen = f.session.screenshot();
        at = screen ? find(*screen, reference) : std::nullopt;
        return at.has_value() || !f.host->running();
    });
    EXPECT_TRUE(seen && at.has_value()) << "no preview on screen equals the rendered widget\n"
                                        << readAll(f.hostLog());
    f.keepScreen("-gallery");
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryPreviews,
                         ::testing::Values(SharpCase{"X11", Display::x11, 1},
                                           SharpCase{"X11Scale2", Display::x11, 2},
                                           SharpCase{"WaylandScale2", Display::wayland, 2}),
                         [](const ::testing::TestParamInfo<SharpCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tessaro::desktop_testing
