/*
 * Turns the command-line words into a DesktopOptions value, or into an error message without
 * options, and builds the usage text. The parser walks the words once from left to right, and an
 * option that takes values moves the index past them itself. The first word it cannot accept ends
 * the parse, so options read before it are dropped.
 */
#include "platform/widgetkit/desktop/DesktopOptions.h"

#include "platform/foundation/ISO8601.h"

namespace widgetkit::desktop {

ParsedDesktopOptions parseDesktopOptions(std::span<const std::string> arguments) {
    DesktopOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--now" || argument.starts_with("--now=")) {
            std::string text;
            if (argument == "--now") {
                if (i + 1 >= arguments.size()) {
                    return {std::nullopt, "--now needs a date such as 2026-10-15T09:30:00.000Z"};
                }
                // Moving the index here consumes the date, so the loop's own step goes on to the
                // word after it.
                text = arguments[++i];
            } else {
                // "--now=" is six characters long; with nothing after it the text is empty and
                // still goes to the date parser.
                text = argument.substr(6);
            }
            options.now = foundation::dateFromInternetDateTime(text);
            if (!options.now) {
                return {std::nullopt, "--now: '" + text + "' is not a date such as 2026-10-15T09:30:00.000Z"};
            }
        } else if (argument == "--session") {
            options.session = true;
        } else if (argument == "--add") {
            // With three arguments, --add at index 0 passes (2 < 3), but at index 1 it lacks a
            // family (3 >= 3).
            if (i + 2 >= arguments.size()) {
                return {std::nullopt, "--add needs a kind and a family, such as --add TessaroTotal small"};
            }
            // A repeated --add replaces the earlier one.
            options.add = DesktopOptions::Add{arguments[i + 1], arguments[i + 2]};
            i += 2;
        } else {
            return {std::nullopt, "unknown argument '" + argument + "'"};
        }
    }
    return {options, {}};
}

std::string desktopUsage(const std::string& name) {
    return "Usage: " + name +
           " [--add KIND FAMILY] [--session] [--now DATE]\n"
           "\n"
           "Shows the placed widgets on the desktop and keeps them current. Started again while it runs,\n"
           "it asks the running host to open the widget gallery (or, with --add, to place a widget) and\n"
           "exits.\n"
           "\n"
           "  --add KIND FAMILY  place the widget of KIND in FAMILY (small, medium, large) at a free spot\n"
           "  --session          started with the session: when a host already runs, do nothing\n"
           "  --now DATE         start the clock at DATE (such as 2026-10-15T09:30:00.000Z); it runs on\n"
           "  --version          print the program's name and exit\n"
           "  -h, --help         show this text\n";
}

} // namespace widgetkit::desktop
