// A footer that turns repaints only its own line of the window. What the screen shows afterwards must
// still be exactly what `tessaro-widgets render` draws at that instant: on X11 and on Wayland (where
// the toolkit fills the rest of a new buffer from the last one), and at scale 2, where the repainted
// area is whole pixels of the output.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace tessaro::desktop_testing {
namespace {

using render::testing::DecodedImage;

// The other screen tests' tolerance for a channel, but a count of pixels rather than a share of the
// widget: a turned minute is one digit, a few dozen pixels, which a share of the whole would let pass.
constexpr int kChannelTolerance = 32;
constexpr std::size_t kPixelTolerance = 4;
// Generous: how long a busy machine may take to show something. Nothing is measured against it.
constexpr auto kPatience = std::chrono::seconds(30);

struct FooterCase {
    const char* name;
    Display display;
    int scale;
    const char* monitor;
};

std::ostream& operator<<(std::ostream& out, const FooterCase& footerCase) {
    return out << footerCase.name;
}

std::uint32_t over(std::uint32_t top, std::uint32_t ground) {
    const std::uint32_t alpha = top >> 24;
    std::uint32_t result = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t value =
            ((top >> shift) & 0xFF) + ((ground >> shift) & 0xFF) * (255 - alpha) / 255;
        result |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return result;
}

// How many of the reference's pixels differ on screen at (left, top), over the desktop's ground.
std::size_t mismatch(const DecodedImage& screen, const DecodedImage& reference, int left, int top) {
    const std::uint32_t ground = screen.at(screen.width - 1, screen.height - 1);
    std::size_t differing = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            if (left + x >= screen.width || top + y >= screen.height) {
                ++differing;
                continue;
            }
            const std::uint32_t a = screen.at(left + x, top + y);
            const std::uint32_t b = over(reference.at(x, y), ground);
            for (int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

class FooterRepaint : public ::testing::TestWithParam<FooterCase> {};

TEST_P(FooterRepaint, ScreenStillEqualsRenderAfterTheFooterTurns) {
    const FooterCase& c = GetParam();
    DisplaySession session(c.display, c.scale);
    ASSERT_EQ(session.problem(), "");
    struct Shown {
        const char* kind;
        const char* family;
        int x, y;
    };
    const Shown widgets[] = {{"TessaroTotal", "medium", 40, 40}, {"TessaroCategories", "medium", 40, 260}};
    nlohmann::json list = nlohmann::json::array();
    for (const Shown& each : widgets) {
        list.push_back(
            {{"kind", each.kind},
             {"family", std::string("system") + char(std::toupper(each.family[0])) + (each.family + 1)},
             {"monitor", c.monitor},
             {"x", each.x},
             {"y", each.y}});
    }
    session.write(session.placementsFile(), nlohmann::json{{"widgets", list}}.dump());
    session.write(session.containerFile(), testing_support::fullDocument().dump());

    // The file was updated at 09:30: from 10:34:30 the footers read "1 hr, 4 min ago", and from
    // 10:35:00 "1 hr, 5 min ago", for a minute. The host paints whole windows first; at the turn it
    // repaints the footers' lines only. Both states are waited for, so the turn happens on screen.
    const auto references = [&](const char* now) {
        std::vector<DecodedImage> images;
        for (const Shown& each : widgets) {
            const auto file = session.home() / (std::string("reference-") + each.kind + now + ".png");
            ChildProcess::Options options =
                session.options("/dev/null", (session.home() / "render.log").string());
            options.user.reset();
            EXPECT_EQ(
                runToEnd({std::string(TESSARO_BIN_DIR) + "/tessaro-widgets", "render", each.kind, each.family,
                          "-o", file.string(), "--scale", std::to_string(c.scale), "--now", now},
                         options),
                0);
            auto image = render::testing::readPng(file.string());
            images.push_back(image ? std::move(*image) : DecodedImage{});
        }
        return images;
    };
    const std::vector<DecodedImage> before = references("2026-10-15T10:34:40.000Z");
    const std::vector<DecodedImage> after = references("2026-10-15T10:35:10.000Z");
    ChildProcess host(
        {std::string(TESSARO_BIN_DIR) + "/tessaro-desktop", "--now", "2026-10-15T10:34:30.000Z"},
        session.options("/dev/null", (session.home() / "host.err").string()));

    // Polls the screen until every widget shows its reference, or patience runs out.
    const auto shows = [&](const std::vector<DecodedImage>& expected, const char* state) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::vector<std::size_t> last(std::size(widgets), 0);
        while (std::chrono::steady_clock::now() < deadline && host.running()) {
            if (const auto screen = session.screenshot()) {
                bool all = true;
                for (std::size_t i = 0; i < std::size(widgets); ++i) {
                    last[i] = mismatch(*screen, expected[i], widgets[i].x * c.scale, widgets[i].y * c.scale);
                    all = all && last[i] <= kPixelTolerance;
                }
                if (all) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        ADD_FAILURE() << state << ": differing pixels " << last[0] << ", " << last[1];
        return false;
    };
    ASSERT_TRUE(shows(before, "before the turn"));
    EXPECT_TRUE(shows(after, "after the turn"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FooterRepaint,
                         ::testing::Values(FooterCase{"X11Scale2", Display::x11, 2, "screen"},
                                           FooterCase{"WaylandScale2", Display::wayland, 2, "HEADLESS-1"}),
                         [](const ::testing::TestParamInfo<FooterCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tessaro::desktop_testing
