#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Bytes.h"
#include "platform/render/WriteResult.h"
#include "platform/swiftui/DisplayList.h"

#include <functional>
#include <optional>
#include <string>

namespace render {

// The players: each walks the same display list with the same painter and text set-up.
//
// PNG is a bitmap of (points × scale) pixels, rounded up, transparent where nothing is painted. SVG
// and PDF are vector documents one point to the unit. The canvas is the display list's size; it must be
// positive and finite on both sides and at most 16384 points, the scale positive and finite, and the
// image at most 16384 pixels a side. In-memory forms give nothing when that is not so; the file forms
// say why, and never leave a partial file.
constexpr double defaultPngScale = 2;

std::optional<Bytes> pngData(const swiftui::DisplayList& list, double scale = defaultPngScale);
std::optional<Bytes> svgData(const swiftui::DisplayList& list);
std::optional<Bytes> pdfData(const swiftui::DisplayList& list);

WriteResult writePng(const swiftui::DisplayList& list, double scale, const std::string& path);
WriteResult writeSvg(const swiftui::DisplayList& list, const std::string& path);
WriteResult writePdf(const swiftui::DisplayList& list, const std::string& path);

// An image already painted, encoded and written the same way.
WriteResult writePng(Bitmap bitmap, const std::string& path);

// The list's PNG painted, added to and encoded `bandRows` rows at a time, so the image is never held
// whole: `drawOver(band, firstRow)` draws what goes over the list's pixels in each band (its row 0 is
// the image's row `firstRow`). The pixels are those of the whole image painted and drawn over alike.
// An opaque image is tried first (RGB); a band with any transparency starts it again as RGBA.
WriteResult writePngInBands(const swiftui::DisplayList& list, double scale, int bandRows,
                            const std::function<void(Bitmap& band, int firstRow)>& drawOver,
                            const std::string& path);

} // namespace render
