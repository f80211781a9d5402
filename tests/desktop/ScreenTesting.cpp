/*
 * Helpers the screen tests share: they write and poll widget placements, start the desktop host,
 * render reference pictures with the command-line tool and save pictures for inspection. Files and
 * logs go in the session's home, while kept pictures go under the binary directory. Waiting is
 * done by polling a condition until it holds or patience runs out, and the caller then judges the
 * last result.
 */
#include "tests/desktop/ScreenTesting.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace tessaro::desktop_testing {

namespace fs = std::filesystem;
using render::testing::DecodedImage;

std::string bin(const std::string& program) {
    return std::string(TESSARO_BIN_DIR) + "/" + program;
}

std::string readAll(const fs::path& path) {
    // A file that can't be opened reads as empty text, which lets callers poll for one not written
    // yet.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // One last check, since the condition may have come true during the final sleep; it also means
    // the condition runs at least once even with no patience.
    return condition();
}

nlohmann::json placementList(const std::vector<Placed>& widgets) {
    nlohmann::json list = nlohmann::json::array();
    for (const Placed& each : widgets) {
        list.push_back({{"kind", each.kind},
                        {"family", each.family},
                        {"monitor", each.monitor},
                        {"x", each.x},
                        {"y", each.y}});
    }
    return list;
}

std::string placements(const std::vector<Placed>& widgets) {
    return nlohmann::json{{"widgets", placementList(widgets)}}.dump();
}

std::string systemFamily(const std::string& renderFamily) {
    std::string family = "system" + renderFamily;
    // Index 6 is the first letter after "system", so "small" becomes "systemSmall"; an empty
    // family has no such letter and is left alone.
    if (!renderFamily.empty()) {
        family[6] = char(std::toupper(static_cast<unsigned char>(family[6])));
    }
    return family;
}

nlohmann::json placementsOnce(const DisplaySession& session,
                              const std::function<bool(const nlohmann::json&)>& check) {
    nlohmann::json last;
    waitUntil([&] {
        // Parsing without exceptions turns an absent or half-written file into a discarded value,
        // so `check` must cope with one. The last value is returned even when the wait fails.
        last = nlohmann::json::parse(readAll(session.placementsFile()), nullptr, false);
        return check(last);
    });
    return last;
}

fs::path hostLogFile(const DisplaySession& session) {
    return session.home() / "host.err";
}

ChildProcess::Options hostOptions(const DisplaySession& session) {
    return session.options((session.home() / "host.out").string(), hostLogFile(session).string());
}

std::unique_ptr<ChildProcess> startDesktopHost(std::vector<std::string> arguments,
                                               const ChildProcess::Options& options) {
    arguments.insert(arguments.begin(), bin("tessaro-desktop"));
    return std::make_unique<ChildProcess>(arguments, options);
}

DecodedImage renderReference(const DisplaySession& session, const std::string& kind,
                             const std::string& renderFamily, int scale, const std::string& now) {
    std::string stamp = now;
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    // Kind, family, scale and time are all in the name, so references for different settings don't
    // overwrite each other.
    const fs::path file = session.home() / ("reference-" + kind + renderFamily + "@" + std::to_string(scale) +
                                            "-" + stamp + ".png");
    const fs::path log = session.home() / "render.log";
    // As the test's own user: the reference needs nothing of the session's.
    ChildProcess::Options options = session.options("/dev/null", log.string());
    options.user.reset();
    const int code = runToEnd({bin("tessaro-widgets"), "render", kind, renderFamily, "-o", file.string(),
                               "--scale", std::to_string(scale), "--now", now},
                              options);
    // A failed render is recorded without stopping the test; if no picture can be read, the result
    // is an empty image, which mismatch() counts as a full 1.
    EXPECT_EQ(code, 0) << readAll(log);
    auto image = render::testing::readPng(file.string());
    return image ? std::move(*image) : DecodedImage{};
}

void keepPicture(DecodedImage picture, const std::string& folder, const std::string& suffix) {
    if (picture.pixels.empty()) {
        return;
    }
    const fs::path place = fs::path(TESSARO_BIN_DIR) / folder;
    fs::create_directories(place);
    // There is a current test only while one is running, so this can't be called outside a test.
    // Parameterized names contain a slash, which would otherwise be taken for a folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // Cairo borrows the pixels instead of copying them, so `picture` has to outlive the surface;
    // the stride assumes rows of 4-byte pixels without padding.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture.pixels.data()), CAIRO_FORMAT_ARGB32, picture.width,
        picture.height, picture.width * 4);
    cairo_surface_write_to_png(surface, (place / (name + suffix + ".png")).c_str());
    cairo_surface_destroy(surface);
}

} // namespace tessaro::desktop_testing
