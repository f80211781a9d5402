#include "platform/foundation/Date.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/OutputFolder.h"
#include "platform/widgetkit/host/ParallelJobs.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/ScaleOption.h"
#include "platform/widgetkit/host/Verbs.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetImages.h"

namespace widgetkit::host {

namespace {

// The sheet holds every widget at once; at one pixel a point (half the widgets' scale) it stays a few
// megabytes, where the widgets' scale would be four times as many.
constexpr int kSheetReduction = 2;
constexpr const char* kSheetName = "gallery.png";

} // namespace

VerbAction addGalleryVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand(
        "gallery", "Draw every widget in every size as the widget gallery shows it, and a contact sheet");
    auto folder = std::make_shared<std::string>("gallery");
    auto scale = std::make_shared<double>(render::defaultPngScale);
    verb->add_option("-o,--output", *folder,
                     "The folder for the images, made when missing (default: gallery, in the current "
                     "folder)")
        ->type_name("DIR");
    addScaleOption(*verb, *scale);
    verb->footer("Writes KIND-FAMILY.png for each widget and size (such as TessaroTotal-systemSmall.png) at "
                 "2 pixels a point unless --scale says otherwise, and " +
                 std::string(kSheetName) + ", all of them on one sheet at half that scale.");
    return [folder, scale](const HostProgram& program, VerbOutput output) {
        const std::string prefix = prepareOutputFolder(*folder);
        const foundation::Date now = foundation::Date::now();

        // One gallery request per widget: its content reads the family from the environment, so the one
        // entry serves every size, and the shared file is read once a widget rather than once a size.
        std::vector<WidgetEntry> entries;
        entries.reserve(program.widgets.size());
        std::vector<WidgetImage> images;
        for (const WidgetConfiguration& widget : program.widgets) {
            if (widget.supportedFamilies().empty()) {
                continue;
            }
            entries.push_back(
                widget.snapshot(requestContext(widget.supportedFamilies().front(), Presentation::gallery)));
            for (const WidgetFamily family : widget.supportedFamilies()) {
                WidgetImage image;
                image.entry = &entries.back();
                image.family = family;
                image.title = widget.configurationDisplayName().resolved();
                image.path = prefix + placementFileName({&widget, family});
                images.push_back(std::move(image));
            }
        }
        // Below 2 pixels a point the sheet keeps the widgets' own scale rather than blur their text.
        SheetImage sheet{prefix + kSheetName, *scale >= 2 ? kSheetReduction : 1, std::nullopt};
        renderImages(images, &sheet, now, *scale, renderThreads());

        int code = 0;
        const auto report = [&](const std::string& path, const std::optional<render::WriteResult>& written) {
            if (written && written->ok()) {
                output.out << path << '\n';
            } else {
                output.err << program.name << ": " << (written ? written->error() : "cannot write " + path)
                           << '\n';
                code = 1;
            }
        };
        for (const WidgetImage& image : images) {
            report(image.path, image.written);
        }
        report(sheet.path, sheet.written);
        return code;
    };
}

} // namespace widgetkit::host
