// The desktop host's entry: Tessaro's widgets, placed on the desktop and kept current.
#include "platform/widgetkit/desktop/DesktopProgram.h"
#include "widgets/TessaroWidgets.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_MESSAGES, "");
    const widgetkit::desktop::DesktopProgram program{
        "tessaro-desktop",
        "tessaro.Widgets",
        "tessaro-widgets",
        "TessaroCompanionDesktopID",
        tessaro::TessaroWidgets().body(),
        "TESSARO_STARTUP_TRACE",
    };
    return widgetkit::desktop::runDesktopHost(program, argc, argv);
}
