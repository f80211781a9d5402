// The companion's figures reaching real desktops: Waybar on headless sway running `bar --follow`, and
// the desktop host on Xvfb reloading at `publish`'s request over the session bus. A display server that
// does not start fails the case: it is never skipped.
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

// Figures on pace for `forecast` against `budget`.
std::string document(double total, double forecast, double budget) {
    nlohmann::ordered_json file = testing_support::fullDocument();
    file["total"] = total;
    file["forecast"] = forecast;
    file["budget"] = budget;
    file["categories"][0]["total"] = total - 874;
    return file.dump();
}

// A screen of a case, as PNG, beside the tests, to look at: <build>/bin/desktop-screens/NAME.png (a
// failed wait keeps its last screen there too).
void keepScreen(DecodedImage screen, const std::string& suffix) {
    keepPicture(std::move(screen), "desktop-screens", suffix);
}

// Polls the screen until `check` holds of it, or patience runs out; the last screen either way.
std::optional<DecodedImage> screenOnceIt(const DisplaySession& session,
                                         const std::function<bool(const DecodedImage&)>& check) {
    std::optional<DecodedImage> last;
    const bool seen = waitUntil([&] {
        if (auto screen = session.screenshot(); screen) {
            last = std::move(screen);
            return check(*last);
        }
        return false;
    });
    if (seen) {
        return last;
    }
    if (last) {
        keepScreen(*last, "-last");
    }
    return std::nullopt;
}

// ---- Waybar ---------------------------------------------------------------------------------------

// The module's background by its class, so the screen tells which class Waybar received.
constexpr std::uint32_t kOnPace = 0xFF00C000;
constexpr std::uint32_t kOverBudget = 0xFFD00000;
constexpr int kBarHeight = 48;

struct Box {
    int left = 0;
    int right = -1; // inclusive; right < left: none
    int inked = 0;  // pixels inside that are not the background: the text

    int width() const { return right - left + 1; }
};

// Where the bar shows `background`, along its middle row, and how much text lies on it.
Box moduleBox(const DecodedImage& screen, std::uint32_t background) {
    Box box;
    const int row = kBarHeight / 2;
    for (int x = 0; x < screen.width; ++x) {
        if (screen.at(x, row) == background) {
            if (box.right < box.left) {
                box.left = x;
            }
            box.right = x;
        }
    }
    for (int y = 0; y < kBarHeight && box.right >= box.left; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            box.inked += screen.at(x, y) != background ? 1 : 0;
        }
    }
    return box;
}

std::string waybarConfig() {
    const nlohmann::json config = {
        {"layer", "top"},
        {"position", "top"},
        {"height", kBarHeight},
        {"modules-left", {"custom/tessaro"}},
        {"modules-center", nlohmann::json::array()},
        {"modules-right", nlohmann::json::array()},
        {"custom/tessaro",
         {{"exec", bin("tessaro-widgets") + " bar --follow --now " + kNow},
          {"return-type", "json"},
          {"format", "{}"}}},
    };
    return config.dump(2);
}

const char* const kWaybarStyle = R"(* { font-family: "DejaVu Sans"; font-size: 28px; border: none;
    border-radius: 0; min-height: 0; }
window#waybar { background: #202020; }
#custom-tessaro { padding: 0 16px; color: #000000; }
#custom-tessaro.on-pace { background: #00c000; }
#custom-tessaro.over-budget { background: #d00000; color: #ffffff; }
)";

TEST(CompanionScreen, WaybarFollowsPublishedFigures) {
    DisplaySession session(Display::wayland, 1);
    ASSERT_EQ(session.problem(), "");
    session.write(session.containerFile(), document(2597.26, 3097, 3500));
    session.write(session.home() / "waybar/config", waybarConfig());
    session.write(session.home() / "waybar/style.css", kWaybarStyle);
    ChildProcess waybar(
        {"waybar", "-c", (session.home() / "waybar/config").string(), "-s",
         (session.home() / "waybar/style.css").string()},
        session.options((session.home() / "waybar.out").string(), (session.home() / "waybar.err").string()));

    Box before;
    const auto first = screenOnceIt(session, [&](const DecodedImage& screen) {
        before = moduleBox(screen, kOnPace);
        return before.width() > 0 && before.inked > 0;
    });
    ASSERT_TRUE(first) << "Waybar shows no on-pace module\n" << readAll(session.home() / "waybar.err");
    keepScreen(*first, "-before");

    // New figures through the companion's command: over the budget, and a longer total.
    session.write(session.home() / "new.json", document(12345.67, 14000, 9000));
    const DisplaySession::Output published =
        session.capture({bin("tessaro-widgets"), "publish", (session.home() / "new.json").string()});
    ASSERT_EQ(published.code, 0) << published.text;
    Box after;
    const auto second = screenOnceIt(session, [&](const DecodedImage& screen) {
        after = moduleBox(screen, kOverBudget);
        return after.width() > 0 && after.inked > 0 && moduleBox(screen, kOnPace).width() <= 0;
    });
    ASSERT_TRUE(second) << "Waybar never showed the published figures\n"
                        << readAll(session.home() / "waybar.err");
    keepScreen(*second, "-after");
    // "$12,346" is longer than "$2,597".
    EXPECT_GT(after.width(), before.width());
    EXPECT_TRUE(waybar.running());
}

// ---- The desktop host -----------------------------------------------------------------------------

TEST(CompanionScreen, DesktopHostReloadsAtPublishsRequest) {
    DisplaySession session(Display::x11, 1);
    ASSERT_EQ(session.problem(), "");
    // The container is a link. Once the host watches the folder it leads to, the link is moved to another
    // folder: what is published there is seen by no file monitor, only through the bus request.
    const fs::path link = session.containerFile().parent_path();
    const fs::path first = session.home() / "data/first";
    const fs::path second = session.home() / "data/second";
    session.write(first / "widget.json", document(2597.26, 3097, 3500));
    session.write(second / "widget.json", document(2597.26, 3097, 3500));
    fs::remove_all(link);
    fs::create_directory_symlink(first, link);
    session.write(
        session.placementsFile(),
        R"({"widgets":[{"kind":"TessaroCategories","family":"systemMedium","monitor":"screen","x":40,"y":40}]})");
    const std::unique_ptr<ChildProcess> host = startDesktopHost({"--now", kNow}, hostOptions(session));

    const auto reference = [&] { return renderReference(session, "TessaroCategories", "medium", 1); };
    const auto shows = [&](const DecodedImage& widget) {
        double last = 1;
        const bool seen = screenOnceIt(session, [&](const DecodedImage& screen) {
                              last = mismatch(screen, widget, 40, 40, desktopGround(screen));
                              return last <= kShareTolerance;
                          }).has_value();
        EXPECT_TRUE(seen) << "the screen differs from the reference in " << last * 100 << " %\n"
                          << readAll(hostLogFile(session));
        return seen;
    };
    ASSERT_TRUE(shows(reference()));

    const fs::path moved = session.home() / "data/moved";
    fs::create_directory_symlink(second, moved);
    fs::rename(moved, link);
    session.write(session.home() / "new.json", document(4321.5, 5000, 6000));
    const DisplaySession::Output published =
        session.capture({bin("tessaro-widgets"), "publish", (session.home() / "new.json").string()});
    ASSERT_EQ(published.code, 0);
    EXPECT_NE(published.text.find("reload: asked the desktop host to reload every widget"), std::string::npos)
        << published.text;
    EXPECT_EQ(readAll(second / "widget.json"), document(4321.5, 5000, 6000));
    EXPECT_EQ(readAll(first / "widget.json"), document(2597.26, 3097, 3500));
    EXPECT_TRUE(shows(reference()));
}

} // namespace
} // namespace tessaro::desktop_testing
