// Times a fresh process's first text layout, its first medium-widget PNG and four more, font set-up
// included, and prints them in milliseconds. Run it under hyperfine for the whole process's cost.
// Usage: render_first_render [output folder]   (without one, the images stay in memory)

#include "bench/render/MediumWidget.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const std::string folder = argc > 1 ? argv[1] : "";

    const Clock::time_point start = Clock::now();
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13);
    const swiftui::MeasuredText first = render::PangoTextMeasurer().measure(
        "Monthly total", style, std::numeric_limits<double>::infinity(), 1);
    const Clock::time_point measured = Clock::now();

    Clock::time_point firstImage;
    for (int i = 0; i < 5; ++i) {
        const swiftui::DisplayList list = render::bench::mediumWidget();
        const bool done =
            folder.empty() ? render::pngData(list, 2).has_value()
                           : render::writePng(list, 2, folder + "/widget-" + std::to_string(i) + ".png").ok();
        if (!done) {
            std::fprintf(stderr, "render failed\n");
            return 1;
        }
        if (i == 0) {
            firstImage = Clock::now();
        }
    }
    const Clock::time_point end = Clock::now();

    if (first.lines.empty()) {
        return 1;
    }
    std::printf("first layout %.2f ms, first medium widget PNG %.2f ms, four more %.2f ms, all %.2f ms\n",
                milliseconds(measured - start), milliseconds(firstImage - measured),
                milliseconds(end - firstImage), milliseconds(end - start));
    return 0;
}
