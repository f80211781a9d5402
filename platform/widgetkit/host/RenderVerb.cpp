#include "platform/foundation/Date.h"
#include "platform/widgetkit/host/OutputError.h"
#include "platform/widgetkit/host/ScaleOption.h"
#include "platform/widgetkit/host/UsageError.h"
#include "platform/widgetkit/host/Verbs.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetOptions.h"

namespace widgetkit::host {

namespace {

struct RenderOutput {
    std::string path;
    double scale = 2;
};

} // namespace

VerbAction addRenderVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand("render", "Draw one widget to a PNG, SVG or PDF file");
    auto options = addWidgetOptions(*verb);
    auto output = std::make_shared<RenderOutput>();
    verb->add_option("-o,--output", output->path,
                     "The file to write; its ending (.png, .svg, .pdf) picks the format")
        ->type_name("FILE")
        ->required();
    addScaleOption(*verb, output->scale);
    return [options, output](const HostProgram& program, VerbOutput) {
        const WidgetConfiguration& widget = widgetOfKind(program.widgets, options->kind);
        const WidgetFamily family = supportedFamily(widget, options->family);
        const std::optional<ImageFormat> format = imageFormatOf(output->path);
        if (!format) {
            throw UsageError("cannot tell the format of '" + output->path +
                             "'; the output must end in .png, .svg or .pdf");
        }
        const WidgetEntry entry = requestEntry(widget, family, options->source());
        const swiftui::DisplayList list = drawWidget(entry, family, foundation::Date::now());
        const render::WriteResult written = writeImage(list, *format, output->scale, output->path);
        if (!written) {
            throw OutputError(written.error());
        }
        return 0;
    };
}

} // namespace widgetkit::host
