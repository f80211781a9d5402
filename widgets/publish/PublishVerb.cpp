/*
 * Adds the publishing subcommand to the command line and returns the action that runs it. The
 * action reads the text, decodes it, finds the target file, makes its folder and replaces the
 * file, in that order; a step that fails prints a "not published" line to the error stream and
 * ends with 1, so no later step runs. The desktop host is asked to reload only once the new file
 * is in place, and its answer is reported without changing the exit code.
 */
#include "widgets/publish/PublishVerb.h"

#include "data/SnapshotCheck.h"
#include "data/SnapshotFile.h"
#include "data/SnapshotLocation.h"
#include "platform/widgetkit/center/WidgetCenter.h"
#include "widgets/publish/ContainerFolder.h"
#include "widgets/publish/DurableReplace.h"
#include "widgets/publish/PublishInput.h"

#include <memory>

namespace tessaro {

namespace {

// Where the desktop host (tessaro-desktop) answers: its application id, and the object path GLib gives it.
const widgetkit::WidgetHostAddress kDesktopHost{"tessaro.Widgets", "/tessaro/Widgets", "tessaro.Widgets"};

// Why there is no container to publish into: the first of check's steps that fails on the way to it.
std::string whyNoContainer(const std::optional<foundation::Bundle>& bundle) {
    const SnapshotCheck check = checkSnapshot(bundle);
    for (const CheckStep& step : check.steps) {
        if (!step.ok) {
            return step.name + ": " + step.detail;
        }
    }
    // Reached when no step of the check failed, so the caller still has a reason to print.
    return "the bundle names no group container";
}

// Runs after the file is in place, so nothing here counts as a failed publish: only `failed` goes
// to the error stream, while the other outcomes are ordinary output.
void tellReload(const widgetkit::ReloadRequest& request, widgetkit::host::VerbOutput output) {
    using Outcome = widgetkit::ReloadRequest::Outcome;
    switch (request.outcome) {
    case Outcome::reloaded:
        output.out << "reload: asked the desktop host to reload every widget\n";
        break;
    case Outcome::noHost:
        output.out << "reload: no desktop host is running; widgets read the file when they start\n";
        break;
    case Outcome::noBus:
        output.out << "reload: no session bus"
                   << (request.problem.empty() ? "" : " (" + request.problem + ")")
                   << "; widgets read the file when they start\n";
        break;
    case Outcome::failed:
        // The file is published all the same; the host's own watch of the container still sees it.
        output.err << "reload: the desktop host did not answer: " << request.problem << '\n';
        break;
    }
}

} // namespace

widgetkit::host::VerbAction addPublishVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand(
        "publish", "Check a widget.json and put it whole into the group container, then ask the desktop host "
                   "to reload");
    // The parser writes into this string after this function has returned, so it lives on the
    // heap; the returned action holds the other reference and must be kept until parsing is over.
    auto input = std::make_shared<std::string>("-");
    verb->add_option("FILE", *input, "The snapshot in widget.json's form; - or none: standard input")
        ->type_name("FILE|-");
    verb->footer("The text is decoded as the widgets decode it. A text they would refuse is not published: "
                 "the reason is printed as check prints it (the value's path, line and column), the "
                 "current file is left as it is, and the exit code is 1. An accepted text is written, byte "
                 "for byte, to a temporary file beside widget.json (mode 0600), flushed to disk and renamed "
                 "over it, so readers see the old file or the new one, whole; the container is made when "
                 "missing. A full disk or a read-only container leaves the old file and exits 1. Then a "
                 "desktop host running on the session bus is asked to reload; none is not an error.");
    return [input](const widgetkit::host::HostProgram&, widgetkit::host::VerbOutput output) {
        const std::string label = *input == "-" ? "standard input" : *input;
        const PublishInput read = readPublishInput(*input, kMaximumSnapshotFileSize);
        // Tests for missing contents, not empty ones: an empty input goes on to the decoder, which
        // gives the verdict.
        if (!read.contents) {
            output.err << "not published: " << read.problem << '\n';
            return 1;
        }
        // The decoded value only decides whether to go on. What is written further down is the
        // text as read, so its spacing and key order reach the file unchanged.
        const auto decoded = checkSnapshotContents(*read.contents);
        if (const auto* fault = std::get_if<FileFault>(&decoded)) {
            output.err << "not published: " << label << ": " << describeFault(*fault) << '\n';
            return 1;
        }
        const std::optional<foundation::Bundle> bundle = foundation::Bundle::main();
        const std::optional<std::filesystem::path> file =
            bundle ? snapshotFileLocation(*bundle) : std::nullopt;
        if (!file) {
            output.err << "not published: no group container: " << whyNoContainer(bundle) << '\n';
            return 1;
        }
        // Must come before the replacement, which creates its temporary file in this same folder.
        // Here and below, a value returned is the reason for a failure; none means success.
        if (const auto problem = makeContainerFolder(file->parent_path())) {
            output.err << "not published: " << *problem << '\n';
            return 1;
        }
        if (const auto problem = replaceFileDurably(*file, *read.contents)) {
            output.err << "not published: " << *problem << "; " << file->string() << " is as it was\n";
            return 1;
        }
        output.out << "published: " << file->string() << ", " << read.contents->size() << " bytes\n";
        // Asked last: a host that reloaded before the replacement would read the old figures
        // again.
        tellReload(widgetkit::reloadAllTimelines(kDesktopHost), output);
        return 0;
    };
}

} // namespace tessaro
