#pragma once

// What the desktop screen tests share besides the pixel comparison (ScreenMatch.h): the programs under
// test, the fixed clock, patient waits, placements files, references drawn by `render`, and pictures
// kept for a person to look at.
#include "tests/desktop/DisplaySession.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessaro::desktop_testing {

// 1 hr, 4 min 20 s after the test documents' update: the footer reads "1 hr, 4 min" for 40 s more.
inline const std::string kNow = "2026-10-15T10:34:20.000Z";

// Generous: how long a busy machine may take to show something. Nothing is measured against it.
inline constexpr std::chrono::seconds kPatience{30};

// A program built beside the tests.
std::string bin(const std::string& program);

// A file's whole text; empty when it cannot be read.
std::string readAll(const std::filesystem::path& path);

// Polls `condition` until it holds or `patience` runs out; whether it held, asked once more at the end.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds patience = kPatience);

// A widget in a placements file.
struct Placed {
    std::string kind;
    std::string family;
    std::string monitor;
    int x;
    int y;
};

nlohmann::json placementList(const std::vector<Placed>& widgets);
// A whole placements file.
std::string placements(const std::vector<Placed>& widgets);

// The family a placements file names for the size `render` names: "small" → "systemSmall".
std::string systemFamily(const std::string& renderFamily);

// The placements file, once `check` holds of it (parsed; discarded when unreadable), or patience ran out.
nlohmann::json placementsOnce(const DisplaySession& session,
                              const std::function<bool(const nlohmann::json&)>& check);

// Where the host writes what goes wrong, in the session's home.
std::filesystem::path hostLogFile(const DisplaySession& session);
// How the host runs in the session: its output and its log in the session's home.
ChildProcess::Options hostOptions(const DisplaySession& session);
// Starts `tessaro-desktop` with these arguments.
std::unique_ptr<ChildProcess> startDesktopHost(std::vector<std::string> arguments,
                                               const ChildProcess::Options& options);

// `tessaro-widgets render` of a widget at `scale` pixels a point and the clock `now`; empty on failure
// (which is also a failed expectation).
render::testing::DecodedImage renderReference(const DisplaySession& session, const std::string& kind,
                                              const std::string& renderFamily, int scale,
                                              const std::string& now = kNow);

// Keeps a picture as PNG beside the tests, to look at: <build>/bin/FOLDER/TEST-NAME SUFFIX.png.
void keepPicture(render::testing::DecodedImage picture, const std::string& folder,
                 const std::string& suffix = "");

// The folder for the screens of failed cases.
inline const std::string kFailuresFolder = "desktop-failures";

} // namespace tessaro::desktop_testing
