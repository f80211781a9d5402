/*
 * Builds a throwaway desktop in a temporary directory by starting a display server, then a session
 * bus, then, on X11 when asked, a window manager. A start step that fails leaves its reason in
 * problem_, and the constructor goes on to the next step only while that string is empty. The
 * start steps also fill in the display name, IPC socket and bus address, which options() turns
 * into the environment of programs run later. Their order therefore matters: a program gets the
 * addresses known at the moment options() is called. Captures, sway commands and Wayland
 * screenshots all run through that same environment and user.
 */
#include "tests/desktop/DisplaySession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace tessaro::desktop_testing {

namespace {

namespace fs = std::filesystem;

// The unprivileged user the Wayland compositor (which refuses root) and everything talking to it run as.
constexpr uid_t kNobody = 65534;
// Applies to each wait separately, not to the whole start: a session that waits for three things
// may take about 60 seconds before it gives up.
constexpr auto kStartTimeout = std::chrono::seconds(20);

// A file that cannot be opened reads as an empty string, so a missing log merely leaves the
// problem text without detail.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The user's number serves as the group's too. The recursive iterator does not yield the starting
// path itself, hence the separate call for it; links inside the tree are changed themselves, not
// their targets.
void chownTree(const fs::path& path, uid_t user) {
    ::chown(path.c_str(), user, user);
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            ::lchown(entry.path().c_str(), user, user);
        }
    }
}

} // namespace

DisplaySession::DisplaySession(Display display, int scale, bool windowManager)
    : display_(display), scale_(scale) {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "tessaro-desktop-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    home_ = pattern;
    fs::create_directories(home_ / "config");
    fs::create_directories(home_ / "data/group-containers/group.tessaro.shared");
    fs::create_directories(home_ / "runtime");
    // The runtime directory must be accessible to its owner alone (0700), as programs that use
    // XDG_RUNTIME_DIR expect.
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
    if (display == Display::wayland) {
        user_ = kNobody;
        // Must come after the folders are made and before sway starts, since sway runs as this
        // user and creates its sockets in runtime/.
        chownTree(home_, kNobody);
        // mkdtemp creates the directory as 0700. This widens it to 0755 so users other than the
        // new owner can enter and read; runtime/ below keeps its 0700.
        fs::permissions(home_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        startWayland();
    } else {
        startX11();
    }
    // The bus comes after the server because services it starts inherit its environment, which
    // must already name the display.
    if (problem_.empty()) {
        startBus();
    }
    if (problem_.empty() && windowManager && display == Display::x11) {
        startWindowManager();
    }
}

// The processes end in the reverse of their start order, so clients go before the server they talk
// to. The resets are explicit because members are destroyed only after this body, which would be
// after the directory is removed.
DisplaySession::~DisplaySession() {
    windowManager_.reset();
    bus_.reset();
    server_.reset();
    // With an error code remove_all reports a failure instead of throwing, which would terminate
    // the program from a destructor.
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

fs::path DisplaySession::placementsFile() const {
    return home_ / "config/tessaro-widgets/placements.json";
}

fs::path DisplaySession::containerFile() const {
    return home_ / "data/group-containers/group.tessaro.shared/widget.json";
}

ChildProcess::Options DisplaySession::options(const std::string& out, const std::string& err) const {
    ChildProcess::Options options;
    options.user = user_;
    options.out = out;
    options.err = err;
    options.environment = {
        {"HOME", home_.string()},
        {"XDG_CONFIG_HOME", (home_ / "config").string()},
        {"XDG_DATA_HOME", (home_ / "data").string()},
        {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
        {"LC_ALL", "C"},
        {"GSETTINGS_BACKEND", "memory"},
        {"NO_AT_BRIDGE", "1"},
        {"GTK_A11Y", "none"},
    };
    if (!busAddress_.empty()) {
        options.environment["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
    }
    // The variable of the display not in use is set to an empty string rather than left out, so
    // the program does not see a value from the desktop the tests were launched on.
    if (display_ == Display::x11) {
        options.environment["DISPLAY"] = x11Display_;
        options.environment["WAYLAND_DISPLAY"] = "";
        options.environment["GDK_SCALE"] = std::to_string(scale_);
    } else {
        // A bare name is looked up in XDG_RUNTIME_DIR. It must match the socket that
        // startWayland() waits for.
        options.environment["WAYLAND_DISPLAY"] = "wayland-1";
        options.environment["DISPLAY"] = "";
        options.environment["SWAYSOCK"] = swaySocket_;
    }
    return options;
}

// The parent may be created here, as config/tessaro-widgets is on the first write of the
// placements, so it changes owner along with the file.
void DisplaySession::write(const fs::path& path, const std::string& contents) const {
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the contents are
    // flushed before the owner changes and before replace() renames the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    if (user_) {
        ::chown(path.parent_path().c_str(), *user_, *user_);
        ::chown(path.c_str(), *user_, *user_);
    }
}

// For widget.json the new contents go to widget.json.new first. Being in the same directory, the
// rename is atomic: a reader finds the old file or the new one, not a partial one. The owner set
// by write() moves with it.
void DisplaySession::replace(const fs::path& path, const std::string& contents) const {
    fs::path temporary = path;
    temporary += ".new";
    write(temporary, contents);
    fs::rename(temporary, path);
}

// Polls every 50 ms until the path exists. The process watched for an early exit is the display
// server, even when the socket awaited is the bus's.
bool DisplaySession::waitFor(const fs::path& socket) const {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(socket)) {
            return true;
        }
        if (server_ && !server_->running()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void DisplaySession::startX11() {
    // A display number of our own: the first whose lock file is free.
    for (int number = 90; number < 200; ++number) {
        // If the lock files for 90 and 91 exist, the display becomes ":92".
        if (!fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
            x11Display_ = ":" + std::to_string(number);
            break;
        }
    }
    ChildProcess::Options options;
    options.err = (home_ / "server.log").string();
    // Without -noreset the server would reset when its last client disconnects, losing root window
    // state such as the colour set by startWindowManager().
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", x11Display_, "-screen", "0",
                                                                      "1920x1080x24", "-br", "-nolisten",
                                                                      "tcp", "-noreset"},
                                             options);
    // The socket name has no colon: ":92" becomes /tmp/.X11-unix/X92.
    if (!waitFor("/tmp/.X11-unix/X" + x11Display_.substr(1))) {
        problem_ = "Xvfb did not start: " + readAll(home_ / "server.log");
    }
}

void DisplaySession::startWayland() {
    const fs::path config = home_ / "sway.config";
    // The mode is in output pixels, so at scale 2 the desktop measures 960x540 in logical units.
    // HEADLESS-1 is also the name screenshot() can be given.
    write(config, "output HEADLESS-1 mode 1920x1080 position 0 0 scale " + std::to_string(scale_) +
                      "\n"
                      "default_border none\n"
                      "focus_follows_mouse no\n");
    ChildProcess::Options options;
    options.user = user_;
    options.err = (home_ / "server.log").string();
    // A list of its own rather than options(), whose SWAYSOCK is not known yet. The headless
    // backend, software renderer and absent input devices let sway run without graphics hardware
    // or a seat.
    options.environment = {
        {"HOME", home_.string()},
        {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
        {"WLR_BACKENDS", "headless"},
        {"WLR_RENDERER", "pixman"},
        {"WLR_LIBINPUT_NO_DEVICES", "1"},
        {"WAYLAND_DISPLAY", ""},
        {"DISPLAY", ""},
    };
    server_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"sway", "-c", config.string()}, options);
    if (!waitFor(home_ / "runtime/wayland-1")) {
        problem_ = "sway did not start: " + readAll(home_ / "server.log");
        return;
    }
    // The IPC socket's file name contains the process number, so it is found by its prefix, with a
    // fresh deadline after the display socket has appeared.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (swaySocket_.empty() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator(home_ / "runtime")) {
            if (entry.path().filename().string().starts_with("sway-ipc.")) {
                swaySocket_ = entry.path().string();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (swaySocket_.empty()) {
        problem_ = "sway offered no IPC socket";
    }
}

void DisplaySession::startBus() {
    const fs::path socket = home_ / "runtime/bus";
    // Set before options() is called, so the daemon's own environment carries the address too.
    busAddress_ = "unix:path=" + socket.string();
    // The local variable hides the method of the same name, so this-> is required.
    ChildProcess::Options options = this->options();
    options.err = (home_ / "bus.log").string();
    // --nofork keeps the daemon as the direct child, so the process held in bus_ is the daemon
    // itself.
    bus_ = std::make_unique<ChildProcess>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                                   "--nopidfile", "--address=" + busAddress_},
                                          options);
    if (!waitFor(socket)) {
        problem_ = "the session bus did not start: " + readAll(home_ / "bus.log");
    }
}

void DisplaySession::startWindowManager() {
    ChildProcess::Options options = this->options();
    options.err = (home_ / "openbox.log").string();
    windowManager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, options);
    // openbox is up once it owns the window manager selection and says so on the root.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // An early exit leaves the loop and reports the same problem, with the log, as running out
        // of time.
        if (!windowManager_->running()) {
            break;
        }
        // The printed text decides, not the exit code: xprop prints a window id only once the
        // property is set.
        if (capture({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).text.find("window id") !=
            std::string::npos) {
            char colour[16];
            // Zero padding keeps six digits for dark colours; here the result is "#3a6ea5", eight
            // bytes with the terminator.
            std::snprintf(colour, sizeof colour, "#%06x", unsigned(kRootColour));
            runToEnd({"xsetroot", "-solid", colour}, this->options());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    problem_ = "openbox did not start: " + readAll(home_ / "openbox.log");
}

// The program's stdout goes through a uniquely named file, so captures do not overwrite one
// another. mkstemp makes it private to the calling user, hence the change of owner before the
// session's user opens it.
DisplaySession::Output DisplaySession::capture(const std::vector<std::string>& argv) const {
    std::string pattern = (home_ / "capture-XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (user_) {
        ::chown(pattern.c_str(), *user_, *user_);
    }
    // The program has ended by the time this returns, so the file read next is complete.
    Output output{runToEnd(argv, options(pattern, (home_ / "capture.log").string())), {}};
    output.text = readAll(pattern);
    fs::remove(pattern);
    return output;
}

int DisplaySession::swaymsg(const std::string& command) const {
    return runToEnd({"swaymsg", command}, options((home_ / "swaymsg.log").string()));
}

// Wayland goes through grim and a PNG file, X11 reads the root window directly and ignores the
// output name. A failure on either path gives an empty result.
std::optional<render::testing::DecodedImage> DisplaySession::screenshot(const std::string& output) const {
    if (display_ == Display::wayland) {
        const fs::path file = home_ / "shot.png";
        std::vector<std::string> argv{"grim"};
        // Without -o grim captures all outputs together.
        if (!output.empty()) {
            argv.insert(argv.end(), {"-o", output});
        }
        argv.push_back(file.string());
        if (runToEnd(argv, options("/dev/null", (home_ / "grim.log").string())) != 0) {
            return std::nullopt;
        }
        return render::testing::readPng(file.string());
    }
    ::Display* connection = XOpenDisplay(x11Display_.c_str());
    if (connection == nullptr) {
        return std::nullopt;
    }
    const int screen = DefaultScreen(connection);
    const int width = DisplayWidth(connection, screen);
    const int height = DisplayHeight(connection, screen);
    XImage* image = XGetImage(connection, RootWindow(connection, screen), 0, 0, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    std::optional<render::testing::DecodedImage> result;
    if (image != nullptr) {
        render::testing::DecodedImage decoded{width, height, {}};
        decoded.pixels.reserve(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The root's pixels carry no alpha, so it is forced to opaque: 0x3a6ea5 becomes
                // 0xFF3a6ea5. At full alpha, premultiplied and plain colours are equal. Rows
                // follow one another, so (x, y) lands at y * width + x.
                decoded.pixels.push_back(0xFF000000u | (std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu));
            }
        }
        XDestroyImage(image);
        result = std::move(decoded);
    }
    XCloseDisplay(connection);
    return result;
}

// Screen readers. The bridge reads NO_AT_BRIDGE as a number: "0" lets it load.
ChildProcess::Options DisplaySession::readableOptions(const std::string& out, const std::string& err) const {
    // Starts from the usual environment and undoes its two accessibility switches, so later
    // changes to options() carry over.
    ChildProcess::Options readable = options(out, err);
    // A fill rather than a literal: GCC 12 at -O3 warns falsely about copying the literal in.
    readable.environment["NO_AT_BRIDGE"].assign(1, '0');
    // Removed rather than given another value, which leaves GTK to choose its default
    // accessibility backend.
    readable.environment.erase("GTK_A11Y");
    return readable;
}

} // namespace tessaro::desktop_testing
