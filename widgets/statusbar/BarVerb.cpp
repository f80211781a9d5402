/*
 * Prints the month's state for a status bar, once or for as long as the bar runs. A single run
 * loads the snapshot, formats it and exits. Following repeats this in a loop that prints only when
 * the output differs from the last one, then sleeps until the watched file changes, the state is
 * due to change with time, or a stop signal comes. After a file change it lets the writer settle
 * before loading again.
 */
#include "widgets/statusbar/BarVerb.h"

#include "platform/widgetkit/host/FileWatch.h"
#include "platform/widgetkit/host/LiveClock.h"
#include "platform/widgetkit/host/StopSignals.h"
#include "widgets/statusbar/BarFormat.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaro {

namespace {

using widgetkit::host::FileWatch;
using widgetkit::host::StopSignals;

// As `watch`: a companion's write comes in several events (temporary file, rename); read once they have
// been quiet this long, and at the latest this long after the first.
constexpr std::chrono::milliseconds kSettleTime{100};
constexpr std::chrono::milliseconds kLongestSettle{500};

// Any name other than the two tested gives waybar; the option's own check has already refused
// names outside the three, in any letter case, so "Plain" arrives here and is lowered to match.
BarFormat formatNamed(std::string name) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "i3blocks" ? BarFormat::i3blocks : name == "plain" ? BarFormat::plain : BarFormat::waybar;
}

std::string currentOutput(BarFormat format, bool following, foundation::Date now) {
    return barOutput(barState(Snapshot::load(), now), format, following);
}

// Waits out a writer at work; true when a stop signal came meanwhile.
bool settle(const StopSignals& signals, FileWatch& watch) {
    // Bounds the wait for a writer that never pauses: with an event every 50 ms no wait of 100 ms
    // stays quiet. The limit is tested before each wait, so the last one may run past it, to about
    // 600 ms in all.
    const auto end = std::chrono::steady_clock::now() + kLongestSettle;
    while (std::chrono::steady_clock::now() < end) {
        bool changed = false;
        if (signals.waitFor(kSettleTime, watch.descriptor(), changed)) {
            return true;
        }
        // A whole settle time passed without an event, so the file can be read.
        if (!changed) {
            return false;
        }
        watch.takeEvents();
    }
    return false;
}

// Prints a line each time the output changes, until SIGINT or SIGTERM (or the bar closes its end).
int follow(const widgetkit::host::HostProgram& program, BarFormat format, bool clockFixed,
           std::ostream& out) {
    const StopSignals signals;
    const widgetkit::host::LiveClock clock(clockFixed);
    std::optional<FileWatch> watch;
    if (program.dataFile) {
        if (const auto file = program.dataFile()) {
            watch.emplace(*file);
        }
    }
    // -1 stands for no file to watch; the loop is then left with the timed change and the stop
    // signals.
    const int changes = watch ? watch->descriptor() : -1;
    // Starts empty, and each format's output has at least a newline, so the first round always
    // prints.
    std::string shown;
    while (true) {
        const foundation::Date now = clock.now();
        const std::optional<Snapshot> snapshot = Snapshot::load();
        const std::string output = barOutput(barState(snapshot, now), format, true);
        // A file rewritten with the same figures prints nothing.
        if (output != shown) {
            out << output << std::flush;
            if (!out) {
                return 1; // nobody reads any more
            }
            shown = output;
        }
        // The moment of change is worked out from the `now` that was shown, but the sleep is
        // measured from a fresh reading, so time spent loading and printing does not delay it.
        // Figures updated at 10:00 and shown at 09:00 the next day are due again in an hour.
        const auto sleep = widgetkit::host::sleepUntil(barStateChangesAt(snapshot, now), clock.now());
        bool changed = false;
        if (signals.waitFor(sleep, changes, changed)) {
            return 0;
        }
        // The order matters: events are taken only after a change, and settling follows only if
        // takeEvents says so; otherwise the loop simply goes round.
        if (changed && watch->takeEvents() && settle(signals, *watch)) {
            return 0;
        }
    }
}

} // namespace

widgetkit::host::VerbAction addBarVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand("bar", "Print this month's spend for a status bar (Waybar, i3blocks, "
                                               "polybar)");
    auto format = std::make_shared<std::string>("waybar");
    auto following = std::make_shared<bool>(false);
    verb->add_option("--format", *format,
                     "waybar (default): a JSON line with text, tooltip, class and percentage; i3blocks: full "
                     "text, short text and colour; plain: one line of text (polybar)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"waybar", "i3blocks", "plain"}, CLI::ignore_case));
    verb->add_flag("--follow", *following,
                   "Stay running and print a new line whenever the figures change (widget.json written or "
                   "replaced) or their class changes with time; i3blocks then gets one JSON object a line");
    verb->footer("Classes: on-pace or over-budget (the forecast passes the budget), with sample (the "
                 "built-in sample's figures) and stale (not updated for more than a day) added when they "
                 "hold; empty when there is no widget.json or the widgets refuse it, with the empty "
                 "widget's text. Texts follow the user's language; amounts are written as the widgets "
                 "write them. Ends quietly on SIGINT or SIGTERM.");
    // `format` and `following` are shared with the parser, which fills them after this function
    // returns. `verb` is a plain pointer owned by `app`, so `app` must outlive the action.
    return [format, following, verb](const widgetkit::host::HostProgram& program,
                                     widgetkit::host::VerbOutput output) {
        const bool clockFixed = verb->get_option("--now")->count() > 0;
        const BarFormat chosen = formatNamed(*format);
        if (*following) {
            return follow(program, chosen, clockFixed, output.out);
        }
        output.out << currentOutput(chosen, false, foundation::Date::now()) << std::flush;
        // Tested after the flush, so a write that failed there also gives 1.
        return output.out ? 0 : 1;
    };
}

} // namespace tessaro
