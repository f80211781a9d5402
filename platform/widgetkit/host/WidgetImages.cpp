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

namespace widgetkit::host {

namespace {

// Counts a layout as finished however it ends, so a write waiting for the layouts never waits for ever.
class LayoutDone {
public:
    explicit LayoutDone(std::latch& latch) : latch_(latch) {}
    ~LayoutDone() { latch_.count_down(); }
    LayoutDone(const LayoutDone&) = delete;
    LayoutDone& operator=(const LayoutDone&) = delete;

private:
    std::latch& latch_;
};

double area(WidgetFamily family) {
    const swiftui::Size size = WidgetMetrics::size(family);
    return size.width * size.height;
}

} // namespace

void renderImages(std::vector<WidgetImage>& images, SheetImage* sheet, foundation::Date now, double scale,
                  unsigned threads) {
    std::latch laidOut(static_cast<std::ptrdiff_t>(images.size()));
    std::vector<std::function<void()>> jobs;
    jobs.reserve(2 * images.size() + 1);
    for (WidgetImage& image : images) {
        jobs.emplace_back([&image, &laidOut, now] {
            const LayoutDone done(laidOut);
            image.list = drawWidget(*image.entry, image.family, now);
        });
    }

    // The writes, the largest image first: the sheet's size is known only once it is built, but it
    // holds every widget, so it is the largest.
    std::vector<WidgetImage*> bySize;
    for (WidgetImage& image : images) {
        bySize.push_back(&image);
    }
    if (sheet != nullptr) {
        jobs.emplace_back([&images, &laidOut, sheet] {
            laidOut.wait();
            std::vector<SheetTile> tiles;
            for (const WidgetImage& image : images) {
                tiles.push_back({image.title, std::string(name(image.family)), &image.list});
            }
            static const render::PangoTextMeasurer measurer;
            sheet->written = render::writePng(contactSheet(tiles, measurer), sheet->scale, sheet->path);
        });
    }
    std::ranges::stable_sort(bySize, std::greater<>(),
                             [](const WidgetImage* image) { return area(image->family); });
    for (WidgetImage* image : bySize) {
        jobs.emplace_back([image, &laidOut, scale] {
            laidOut.wait();
            image->written = render::writePng(image->list, scale, image->path);
        });
    }
    runJobs(jobs, threads);
}

} // namespace widgetkit::host
