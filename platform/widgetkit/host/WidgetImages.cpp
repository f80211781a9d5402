#include "platform/widgetkit/host/WidgetImages.h"

#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/host/ContactSheet.h"
#include "platform/widgetkit/host/ParallelJobs.h"
#include "platform/widgetkit/host/WidgetDrawing.h"

#include <algorithm>
#include <functional>
#include <latch>
#include <memory>
#include <numeric>

namespace widgetkit::host {

namespace {

// Counts a layout as finished however it ends, so a write waiting for it never waits for ever.
class LayoutDone {
public:
    LayoutDone(std::latch& one, std::latch& all) : one_(one), all_(all) {}
    ~LayoutDone() {
        one_.count_down();
        all_.count_down();
    }
    LayoutDone(const LayoutDone&) = delete;
    LayoutDone& operator=(const LayoutDone&) = delete;

private:
    std::latch& one_;
    std::latch& all_;
};

double area(WidgetFamily family) {
    const swiftui::Size size = WidgetMetrics::size(family);
    return size.width * size.height;
}

} // namespace

void renderImages(std::vector<WidgetImage>& images, SheetImage* sheet, foundation::Date now, double scale,
                  unsigned threads) {
    // Each write waits for its own layout only, so a thread that finished its layouts starts writing
    // while the other is still laying out; the sheet waits for them all.
    std::latch allLaidOut(static_cast<std::ptrdiff_t>(images.size()));
    std::vector<std::unique_ptr<std::latch>> laidOut;
    std::vector<std::function<void()>> jobs;
    jobs.reserve(2 * images.size() + 1);
    for (WidgetImage& image : images) {
        std::latch& done = *laidOut.emplace_back(std::make_unique<std::latch>(1));
        jobs.emplace_back([&image, &done, &allLaidOut, now] {
            const LayoutDone counted(done, allLaidOut);
            image.list = drawWidget(*image.entry, image.family, now);
        });
    }
    // Then the writes, the largest first so the threads finish together: the sheet holds every widget.
    if (sheet != nullptr) {
        jobs.emplace_back([&images, &allLaidOut, sheet] {
            allLaidOut.wait();
            std::vector<SheetTile> tiles;
            for (const WidgetImage& image : images) {
                tiles.push_back({image.title, std::string(name(image.family)), &image.list});
            }
            static const render::PangoTextMeasurer measurer;
            sheet->written = render::writePng(contactSheet(tiles, measurer), sheet->scale, sheet->path);
        });
    }
    std::vector<std::size_t> bySize(images.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::ranges::stable_sort(bySize, std::greater<>(),
                             [&images](std::size_t i) { return area(images[i].family); });
    for (const std::size_t i : bySize) {
        jobs.emplace_back([&image = images[i], &done = *laidOut[i], scale] {
            done.wait();
            image.written = render::writePng(image.list, scale, image.path);
        });
    }
    runJobs(jobs, threads);
}

} // namespace widgetkit::host
