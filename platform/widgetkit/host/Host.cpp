#include "platform/widgetkit/host/Host.h"

#include "platform/foundation/ISO8601.h"
#include "platform/widgetkit/host/UsageError.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace widgetkit::host {

namespace {

constexpr int kUsageError = 2;

CLI::Validator internetDateTimeValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            return foundation::dateFromInternetDateTime(text)
                       ? std::string()
                       : "'" + text + "' is not a date such as 2026-10-15T09:30:00.000Z";
        },
        "", "date");
}

int run(const HostProgram& program, std::span<const VerbInstaller> verbs, int argc, const char* const* argv,
        std::ostream& out, std::ostream& err) {
    CLI::App app(program.description, program.name);
    app.require_subcommand(1);
    if (!program.version.empty()) {
        app.set_version_flag("--version", program.name + " " + program.version, "Print the version and exit");
    }
    app.get_formatter()->label("SUBCOMMAND", "VERB");
    // On a usage error, say what was wrong, then show the help of the verb that was being parsed: it
    // names what is valid.
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "error: " + std::string(error.what()) + "\n\n" + failed->help();
    });

    std::string now;
    std::vector<std::pair<CLI::App*, VerbAction>> actions;
    for (VerbInstaller install : verbs) {
        VerbAction action = install(app);
        CLI::App* verb = app.get_subcommands([](CLI::App*) { return true; }).back();
        verb->group("Verbs");
        verb->add_option("--now", now, "Fix the clock at this instant, such as 2026-10-15T09:30:00.000Z")
            ->type_name("DATE")
            ->check(internetDateTimeValidator());
        actions.emplace_back(verb, std::move(action));
    }

    // A first word that is no verb and no option would otherwise be reported as a missing verb.
    const auto isVerb = [&app](const std::string& word) {
        return !app.get_subcommands([&word](CLI::App* verb) { return verb->get_name() == word; }).empty();
    };
    if (argc > 1 && argv[1][0] != '-' && !isVerb(argv[1])) {
        err << "error: unknown verb '" << argv[1] << "'\n\n" << app.help();
        return kUsageError;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version, out, err);
    } catch (const CLI::ParseError& error) {
        app.exit(error, err, err);
        return kUsageError;
    }

    if (!now.empty()) {
        foundation::fixClock(*foundation::dateFromInternetDateTime(now));
    }
    for (const auto& [verb, action] : actions) {
        if (verb->parsed()) {
            int code = 0;
            try {
                code = action(program, VerbOutput{out, err});
            } catch (const UsageError& error) {
                err << "error: " << error.what() << "\n\nSee: " << program.name << ' ' << verb->get_name()
                    << " --help\n";
                return kUsageError;
            }
            out.flush();
            if (!out) {
                err << program.name << ": could not write the output\n";
                return 1;
            }
            return code;
        }
    }
    return kUsageError;
}

} // namespace

int runHost(const HostProgram& program, std::span<const VerbInstaller> verbs, int argc,
            const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        return run(program, verbs, argc, argv, out, err);
    } catch (const std::exception& exception) {
        err << program.name << ": " << exception.what() << '\n';
    } catch (...) {
        err << program.name << ": unexpected failure\n";
    }
    return 1;
}

} // namespace widgetkit::host
