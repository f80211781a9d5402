// Times the first text layout and the first medium-widget PNG in a fresh process, font set-up
// included, and prints both in milliseconds. Run it under hyperfine for the whole process's cost.

#include "bench/render/MediumWidget.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"

#include <chrono>
#include <cstdio>
#include <limits>

int main() {
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };

    const Clock::time_point start = Clock::now();
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13);
    const swiftui::MeasuredText first = render::PangoTextMeasurer().measure(
        "Monthly total", style, std::numeric_limits<double>::infinity(), 1);
    const Clock::time_point measured = Clock::now();

    const std::optional<render::Bytes> png = render::pngData(render::bench::mediumWidget(), 2);
    const Clock::time_point rendered = Clock::now();

    const std::optional<render::Bytes> again = render::pngData(render::bench::mediumWidget(), 2);
    const Clock::time_point renderedAgain = Clock::now();

    if (first.lines.empty() || !png || !again) {
        std::fprintf(stderr, "render failed\n");
        return 1;
    }
    std::printf("first layout %.2f ms, first medium widget PNG %.2f ms, second %.2f ms (%zu bytes)\n",
                milliseconds(measured - start), milliseconds(rendered - measured),
                milliseconds(renderedAgain - rendered), png->size());
    return 0;
}
