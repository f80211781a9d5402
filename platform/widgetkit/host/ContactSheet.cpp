#include "platform/widgetkit/host/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace widgetkit::host {

namespace {

constexpr double kMargin = 32;
constexpr double kGap = 24;       // between tiles, across and down
constexpr double kLabelGap = 8;   // between a label and its widget
constexpr double kCaptionGap = 6; // between the title and the caption on a label

constexpr swiftui::Color kBackground{0.902, 0.902, 0.914, 1}; // a neutral light grey, like a desktop
constexpr swiftui::Color kTitleColor{0.173, 0.173, 0.18, 1};
constexpr swiftui::Color kCaptionColor{0.431, 0.431, 0.451, 1};

swiftui::TextStyle labelStyle(swiftui::Font::Weight weight, swiftui::Color color) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13, weight);
    style.color = color;
    return style;
}

// Appends one line of `text`, cut to `maxWidth`, with its top-leading corner at (x, y); returns its width.
double addLine(swiftui::DisplayList& list, const std::string& text, const swiftui::TextStyle& style, double x,
               double y, double maxWidth, const swiftui::TextMeasurer& measurer) {
    if (text.empty() || maxWidth <= 0) {
        return 0;
    }
    const swiftui::MeasuredText measured = measurer.measure(text, style, maxWidth, 1);
    for (const swiftui::TextLine& line : measured.lines) {
        list.commands.emplace_back(swiftui::TextRun{
            {x + line.frame.x, y + line.frame.y, line.frame.width, line.frame.height}, line.text, style, {}});
    }
    return measured.size.width;
}

struct Row {
    std::size_t first = 0;
    std::size_t end = 0;
    double height = 0; // the tallest widget
};

} // namespace

ContactSheet contactSheet(std::span<const SheetTile> tiles, const swiftui::TextMeasurer& measurer) {
    const swiftui::TextStyle title = labelStyle(swiftui::Font::Weight::semibold, kTitleColor);
    const swiftui::TextStyle caption = labelStyle(swiftui::Font::Weight::regular, kCaptionColor);
    const double labelHeight =
        std::ceil(measurer.measure("Ag", title, std::numeric_limits<double>::infinity(), 1).size.height);

    std::vector<Row> rows;
    double width = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (rows.empty() || tiles[i].title != tiles[rows.back().first].title) {
            rows.push_back({i, i, 0});
        }
        rows.back().end = i + 1;
        rows.back().height = std::max(rows.back().height, tiles[i].size.height);
    }
    for (const Row& row : rows) {
        double rowWidth = 0;
        for (std::size_t i = row.first; i < row.end; ++i) {
            rowWidth += (i > row.first ? kGap : 0) + tiles[i].size.width;
        }
        width = std::max(width, rowWidth);
    }
    double height = 0;
    for (const Row& row : rows) {
        height += (height > 0 ? kGap : 0) + labelHeight + kLabelGap + row.height;
    }

    ContactSheet sheet;
    swiftui::DisplayList& labels = sheet.labels;
    labels.size = {std::ceil(width + 2 * kMargin), std::ceil(height + 2 * kMargin)};
    labels.commands.emplace_back(
        swiftui::FillRect{{0, 0, labels.size.width, labels.size.height}, kBackground});
    double y = kMargin;
    for (const Row& row : rows) {
        double x = kMargin;
        for (std::size_t i = row.first; i < row.end; ++i) {
            const swiftui::Size size = tiles[i].size;
            const double titleWidth = addLine(labels, tiles[i].title, title, x, y, size.width, measurer);
            const double captionX = titleWidth + kCaptionGap;
            addLine(labels, tiles[i].caption, caption, x + captionX, y, size.width - captionX, measurer);
            sheet.origins.push_back({x, y + labelHeight + kLabelGap});
            x += size.width + kGap;
        }
        y += labelHeight + kLabelGap + row.height + kGap;
    }
    return sheet;
}

void drawTile(render::Bitmap& sheet, double scale, swiftui::Point origin, const render::Bitmap& widget,
              int reduction, int firstRow) {
    sheet.drawReduced(widget, reduction, static_cast<int>(std::lround(origin.x * scale)),
                      static_cast<int>(std::lround(origin.y * scale)) - firstRow);
}

} // namespace widgetkit::host
