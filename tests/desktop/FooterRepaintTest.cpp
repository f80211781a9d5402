// A footer that turns repaints only its own line of the window. What the screen shows afterwards must
// still be exactly what `tessaro-widgets render` draws at that instant: on X11 and on Wayland (where
// the toolkit fills the rest of a new buffer from the last one), and at scale 2, where the repainted
// area is whole pixels of the output.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenMatch.h"
#include "tests/desktop/ScreenTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaro::desktop_testing {
namespace {

using render::testing::DecodedImage;

// A count of differing pixels rather than the other screen tests' share of the widget: a turned minute
// is one digit, a few dozen pixels, which a share of the whole would let pass.
constexpr std::size_t kPixelTolerance = 4;

struct FooterCase {
    const char* name;
    Display display;
    int scale;
    const char* monitor;
};

std::ostream& operator<<(std::ostream& out, const FooterCase& footerCase) {
    return out << footerCase.name;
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
    std::vector<Placed> list;
    for (const Shown& each : widgets) {
        list.push_back({each.kind, systemFamily(each.family), c.monitor, each.x, each.y});
    }
    session.write(session.placementsFile(), placements(list));
    session.write(session.containerFile(), testing_support::fullDocument().dump());

    // The file was updated at 09:30: from 10:34:30 the footers read "1 hr, 4 min ago", and from
    // 10:35:00 "1 hr, 5 min ago", for a minute. The host paints whole windows first; at the turn it
    // repaints the footers' lines only. Both states are waited for, so the turn happens on screen.
    const auto references = [&](const char* now) {
        std::vector<DecodedImage> images;
        for (const Shown& each : widgets) {
            images.push_back(renderReference(session, each.kind, each.family, c.scale, now));
        }
        return images;
    };
    const std::vector<DecodedImage> before = references("2026-10-15T10:34:40.000Z");
    const std::vector<DecodedImage> after = references("2026-10-15T10:35:10.000Z");
    const std::unique_ptr<ChildProcess> host =
        startDesktopHost({"--now", "2026-10-15T10:34:30.000Z"}, hostOptions(session));

    // Polls the screen until every widget shows its reference, or patience runs out.
    const auto shows = [&](const std::vector<DecodedImage>& expected, const char* state) {
        std::vector<std::size_t> last(std::size(widgets), 0);
        bool all = false;
        waitUntil([&] {
            if (const auto screen = session.screenshot()) {
                all = true;
                for (std::size_t i = 0; i < std::size(widgets); ++i) {
                    last[i] = differingPixels(*screen, expected[i], widgets[i].x * c.scale,
                                              widgets[i].y * c.scale, desktopGround(*screen));
                    all = all && last[i] <= kPixelTolerance;
                }
            }
            // A host that ended will show nothing more.
            return all || !host->running();
        });
        if (all) {
            return true;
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
