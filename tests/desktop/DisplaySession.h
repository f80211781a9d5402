#pragma once

// A desktop for one test: a display server (Xvfb, or headless sway under an unprivileged user), a
// session bus, and the folders a user has, all owned by the user the host runs as. Everything is
// stopped and removed when the value ends. A display server that does not start fails the test.

#include "tests/desktop/ChildProcess.h"
#include "tests/render/support/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::desktop_testing {

enum class Display { x11, wayland };

class DisplaySession {
public:
    // `scale`: the pixels a point (X11: GDK_SCALE; Wayland: the output's scale). `windowManager`: on X11,
    // openbox runs on the server (it stacks by the EWMH types and states as the big window managers do)
    // and the root is painted a flat colour, so transparent corners show; Wayland always has sway.
    DisplaySession(Display display, int scale, bool windowManager = false);
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    Display display() const { return display_; }
    int scale() const { return scale_; }
    // Empty when the server or the bus did not come up, else nothing.
    const std::string& problem() const { return problem_; }

    // The folder the session's files live in: config/, data/, and logs.
    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path placementsFile() const;
    std::filesystem::path containerFile() const; // widget.json in the group container

    // How programs run in the session: environment, user.
    ChildProcess::Options options(const std::string& out = "/dev/null",
                                  const std::string& err = "/dev/null") const;

    // Writes a file as the session's user would (owned by it).
    void write(const std::filesystem::path& path, const std::string& contents) const;
    // Replaces a file as the companion does: a temporary beside it, renamed over it.
    void replace(const std::filesystem::path& path, const std::string& contents) const;

    // The whole of an output (Wayland: by name; X11: the screen), as premultiplied ARGB.
    std::optional<render::testing::DecodedImage> screenshot(const std::string& output = "") const;

    // Wayland only: swaymsg with these words; its exit code.
    int swaymsg(const std::string& command) const;

    // Runs a program in the session (xdotool, xprop, swaymsg -t get_tree…) to its end: its exit code and
    // what it printed on stdout.
    struct Output {
        int code;
        std::string text;
    };
    Output capture(const std::vector<std::string>& argv) const;

    // Screen readers: options() with GTK's accessibility bridge left on, so the program registers on the
    // accessibility bus, which the session bus starts on demand (at-spi-bus-launcher).
    ChildProcess::Options readableOptions(const std::string& out = "/dev/null",
                                          const std::string& err = "/dev/null") const;

    // The root's flat colour when a window manager runs (0xRRGGBB).
    static constexpr std::uint32_t kRootColour = 0x3a6ea5;

private:
    void startX11();
    void startWayland();
    void startBus();
    void startWindowManager();
    bool waitFor(const std::filesystem::path& socket) const;

    Display display_;
    int scale_;
    std::string problem_;
    std::filesystem::path home_;
    std::optional<uid_t> user_;
    std::string x11Display_;
    std::string swaySocket_;
    std::string busAddress_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> windowManager_;
};

} // namespace tessaro::desktop_testing
