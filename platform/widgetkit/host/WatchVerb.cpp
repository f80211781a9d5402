#include "platform/foundation/Date.h"
#include "platform/widgetkit/host/LiveClock.h"
#include "platform/widgetkit/host/LiveHost.h"
#include "platform/widgetkit/host/OutputFolder.h"
#include "platform/widgetkit/host/StopSignals.h"
#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

using foundation::Date;

VerbAction addWatchVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand(
        "watch", "Keep every widget in every size drawn from its timeline until SIGINT or SIGTERM");
    auto folder = std::make_shared<std::string>();
    verb->add_option("-o,--output", *folder, "The folder for the images, made when missing")
        ->type_name("DIR")
        ->required();
    verb->footer("Writes KIND-FAMILY.png for each widget and size, asks for a new timeline at each reload "
                 "date (the shared file is read again then), and redraws texts that show elapsed time "
                 "when their minute turns. Each image is replaced whole (written under a temporary name, "
                 "then renamed). With --now the clock starts at that instant and runs on.");
    return [folder, verb](const HostProgram& program, VerbOutput output) {
        // Before any thread starts, so that every thread holds the signals back too.
        const StopSignals signals;
        const std::string prefix = prepareOutputFolder(*folder);
        const LiveClock clock(verb->get_option("--now")->count() > 0);
        LiveHost host(program, prefix, output);
        while (true) {
            const Date now = clock.now();
            const std::optional<Date> next = host.update(now).next;
            if (const std::optional<int> signal = signals.waitFor(sleepUntil(next, clock.now()))) {
                output.out << "stopped by " << (*signal == SIGINT ? "SIGINT" : "SIGTERM") << std::endl;
                return 0;
            }
        }
    };
}

} // namespace widgetkit::host
