#include "platform/widgetkit/host/WidgetImages.h"

#include "platform/render/Bitmap.h"
#include "platform/render/Canvas.h"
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

// Rows of an image painted and encoded at a time: about 200 kB at the widgets' and the sheet's widths,
// against 2.2 MB for the large widget whole and 2.96 MB for the sheet. A multiple of every reduction.
constexpr int kBandRows = 64;

double area(WidgetFamily family) {
    const swiftui::Size size = WidgetMetrics::size(family);
    return size.width * size.height;
}

// The contact sheet while it is drawn. Each band of a widget is reduced into the widget's tile as it is
// painted, so the widget's full-size pixels are never held. The sheet is painted by the job queued
// last, band by band, once every tile is done.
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

    // The blank tile of widget `index` (a list painted at `widgetScale`), or nothing when its size is
    // unusable (its own image then fails and says why) or the memory cannot be had. Safe from several
    // threads at once: each widget has its own tile.
    render::Bitmap* tileFor(std::size_t index, const swiftui::DisplayList& list, double widgetScale) {
        std::string problem;
        const std::optional<render::PixelSize> pixels = render::imagePixels(list.size, widgetScale, problem);
        if (!pixels) {
            return nullptr;
        }
        const int factor = image.reduction;
        tiles[index] = render::Bitmap::blank((pixels->width + factor - 1) / factor,
                                             (pixels->height + factor - 1) / factor);
        if (!tiles[index]) {
            tileLost = true;
            return nullptr;
        }
        return &*tiles[index];
    }

    // A band of a widget's rows reduced into its tile. Bands are a whole number of reductions high, so
    // no block straddles two; a band painted again (an image started over) replaces its rows.
    void reduceBand(render::Bitmap& tile, const render::Bitmap& band, int firstRow) const {
        const int factor = image.reduction;
        tile.clearRows(firstRow / factor, (band.height() + factor - 1) / factor);
        tile.drawReduced(band, factor, 0, firstRow / factor);
    }

    // Taken last. Once every widget is done, the sheet is painted, its tiles drawn over and encoded a
    // band of rows at a time: its 2.96 MB are never held whole, beside the tiles' 1.4 MB.
    void write() {
        laidOut.wait();
        complete.wait();
        if (tileLost) {
            image.written =
                render::WriteResult::failure("cannot render " + image.path + ": cannot allocate a tile");
        } else {
            image.written = render::writePngInBands(
                layout.labels, scale, kBandRows,
                [this](render::Bitmap& band, int firstRow) {
                    for (std::size_t i = 0; i < tiles.size(); ++i) {
                        if (tiles[i]) {
                            drawTile(band, scale, layout.origins[i], *tiles[i], 1, firstRow);
                        }
                    }
                },
                image.path);
        }
        tiles.clear();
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
    jobs.reserve(images.size() + 2);
    if (sheetWork) {
        jobs.emplace_back([&work = *sheetWork, &images] { work.layOut(images); });
    }
    // Each widget laid out and written by one job, on one thread: Pango's fonts and font sets belong to
    // the thread that loads them (each new size and weight costs Pango a fontconfig match and sort, each
    // in a thread of its own), so a widget painted where it was laid out finds them loaded. Largest
    // first, so the threads finish together.
    std::vector<std::size_t> bySize(images.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::ranges::stable_sort(bySize, std::greater<>(),
                             [&images](std::size_t i) { return area(images[i].family); });
    for (const std::size_t i : bySize) {
        jobs.emplace_back([&image = images[i], work = sheetWork.get(), i, scale, now] {
            const CountedDown drawnIn(work != nullptr ? &work->complete : nullptr);
            image.list = drawWidget(*image.entry, image.family, now);
            render::Bitmap* tile = work != nullptr ? work->tileFor(i, image.list, scale) : nullptr;
            image.written = render::writePngInBands(
                image.list, scale, kBandRows,
                [work, tile](render::Bitmap& band, int firstRow) {
                    if (tile != nullptr) {
                        work->reduceBand(*tile, band, firstRow);
                    }
                },
                image.path);
        });
    }
    // Last, so every job it waits for has been taken before it is.
    if (sheetWork) {
        jobs.emplace_back([&work = *sheetWork] { work.write(); });
    }
    runJobs(jobs, threads);
}

} // namespace widgetkit::host
