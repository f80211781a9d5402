#include "platform/widgetkit/host/WidgetImages.h"

#include "platform/render/Bitmap.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/host/ContactSheet.h"
#include "platform/widgetkit/host/ParallelJobs.h"
#include "platform/widgetkit/host/WidgetDrawing.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <numeric>

namespace widgetkit::host {

namespace {

// Counts a step as finished however it ends, so whatever waits for it never waits for ever.
class CountedDown {
public:
    explicit CountedDown(std::latch* latch) : latch_(latch) {}
    ~CountedDown() {
        if (latch_ != nullptr) {
            latch_->count_down();
        }
    }
    CountedDown(const CountedDown&) = delete;
    CountedDown& operator=(const CountedDown&) = delete;

private:
    std::latch* latch_;
};

double area(WidgetFamily family) {
    const swiftui::Size size = WidgetMetrics::size(family);
    return size.width * size.height;
}

// The contact sheet while it is drawn. Each widget is reduced to its tile as soon as it is painted, so
// its full-size pixels can go. The sheet itself is painted by the job queued last, after the widgets
// largest first, so it (2.96 MB) is normally not held while the large widget (2.2 MB) is.
struct SheetWork {
    SheetImage& image;
    double scale; // the sheet's pixels a point
    ContactSheet layout;
    std::vector<std::optional<render::Bitmap>> tiles;
    std::atomic<bool> tileLost{false};
    std::latch laidOut{1};
    std::latch complete;

    SheetWork(SheetImage& sheet, double widgetScale, std::size_t widgets)
        : image(sheet), scale(widgetScale / sheet.reduction), tiles(widgets),
          complete(static_cast<std::ptrdiff_t>(widgets)) {}

    void layOut(const std::vector<WidgetImage>& images) {
        const CountedDown done(&laidOut);
        std::vector<SheetTile> labels;
        labels.reserve(images.size());
        for (const WidgetImage& widget : images) {
            labels.push_back(
                {widget.title, std::string(name(widget.family)), WidgetMetrics::size(widget.family)});
        }
        static const render::PangoTextMeasurer measurer;
        layout = contactSheet(labels, measurer);
    }

    // Safe from several threads at once: each widget has its own tile.
    void reduce(std::size_t index, const render::Bitmap& widget) {
        const int factor = image.reduction;
        tiles[index] = render::Bitmap::blank((widget.width() + factor - 1) / factor,
                                             (widget.height() + factor - 1) / factor);
        if (tiles[index]) {
            tiles[index]->drawReduced(widget, factor, 0, 0);
        } else {
            tileLost = true;
        }
    }

    // Taken last, while the other thread may still paint the smallest widgets: the labels are painted
    // alongside those, and the tiles drawn once every widget is done.
    void write() {
        laidOut.wait();
        std::string problem;
        std::optional<render::Bitmap> pixels = render::Bitmap::painted(layout.labels, scale, problem);
        complete.wait();
        if (tileLost) {
            pixels.reset();
            problem = "cannot allocate a tile";
        }
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (pixels && tiles[i]) {
                drawTile(*pixels, scale, layout.origins[i], *tiles[i], 1);
            }
            tiles[i].reset();
        }
        image.written = pixels ? render::writePng(std::move(*pixels), image.path)
                               : render::WriteResult::failure("cannot render " + image.path + ": " + problem);
    }
};

} // namespace

void renderImages(std::vector<WidgetImage>& images, SheetImage* sheet, foundation::Date now, double scale,
                  unsigned threads) {
    std::unique_ptr<SheetWork> sheetWork;
    if (sheet != nullptr) {
        sheetWork = std::make_unique<SheetWork>(*sheet, scale, images.size());
    }
    std::vector<std::function<void()>> jobs;
    jobs.reserve(2 * images.size() + 2);
    if (sheetWork) {
        jobs.emplace_back([&work = *sheetWork, &images] { work.layOut(images); });
    }
    // Each write waits for its own layout only, so a thread that finished its layouts starts writing
    // while the other is still laying out.
    std::vector<std::unique_ptr<std::latch>> laidOut;
    for (WidgetImage& image : images) {
        std::latch& done = *laidOut.emplace_back(std::make_unique<std::latch>(1));
        jobs.emplace_back([&image, &done, now] {
            const CountedDown counted(&done);
            image.list = drawWidget(*image.entry, image.family, now);
        });
    }
    std::vector<std::size_t> bySize(images.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::ranges::stable_sort(bySize, std::greater<>(),
                             [&images](std::size_t i) { return area(images[i].family); });
    for (const std::size_t i : bySize) {
        jobs.emplace_back([&image = images[i], &done = *laidOut[i], work = sheetWork.get(), i, scale] {
            done.wait();
            std::string problem;
            std::optional<render::Bitmap> bitmap;
            {
                const CountedDown drawnIn(work != nullptr ? &work->complete : nullptr);
                bitmap = render::Bitmap::painted(image.list, scale, problem);
                if (bitmap && work != nullptr) {
                    work->reduce(i, *bitmap);
                }
            }
            image.written =
                bitmap ? render::writePng(std::move(*bitmap), image.path)
                       : render::WriteResult::failure("cannot render " + image.path + ": " + problem);
        });
    }
    // Last, so every job it waits for has been taken before it is.
    if (sheetWork) {
        jobs.emplace_back([&work = *sheetWork] { work.write(); });
    }
    runJobs(jobs, threads);
}

} // namespace widgetkit::host
