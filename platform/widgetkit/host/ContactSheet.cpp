#include "platform/widgetkit/host/ContactSheet.h"

#include <algorithm>
#include <limits>
#include <type_traits>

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

swiftui::DisplayCommand translated(swiftui::DisplayCommand command, double dx, double dy) {
    std::visit(
        [dx, dy](auto& drawn) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(drawn)>, swiftui::PopClip>) {
                drawn.frame.x += dx;
                drawn.frame.y += dy;
            }
        },
        command);
    return command;
}

swiftui::DisplayList contactSheet(std::span<const SheetTile> tiles, const swiftui::TextMeasurer& measurer) {
    const swiftui::TextStyle title = labelStyle(swiftui::Font::Weight::semibold, kTitleColor);
    const swiftui::TextStyle caption = labelStyle(swiftui::Font::Weight::regular, kCaptionColor);
    const double labelHeight =
        measurer.measure("Ag", title, std::numeric_limits<double>::infinity(), 1).size.height;

    std::vector<Row> rows;
    double width = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (rows.empty() || tiles[i].title != tiles[rows.back().first].title) {
            rows.push_back({i, i, 0});
        }
        rows.back().end = i + 1;
        rows.back().height = std::max(rows.back().height, tiles[i].widget->size.height);
    }
    for (const Row& row : rows) {
        double rowWidth = 0;
        for (std::size_t i = row.first; i < row.end; ++i) {
            rowWidth += (i > row.first ? kGap : 0) + tiles[i].widget->size.width;
        }
        width = std::max(width, rowWidth);
    }
    double height = 0;
    for (const Row& row : rows) {
        height += (height > 0 ? kGap : 0) + labelHeight + kLabelGap + row.height;
    }

    swiftui::DisplayList sheet;
    sheet.size = {width + 2 * kMargin, height + 2 * kMargin};
    sheet.commands.emplace_back(swiftui::FillRect{{0, 0, sheet.size.width, sheet.size.height}, kBackground});
    double y = kMargin;
    for (const Row& row : rows) {
        double x = kMargin;
        for (std::size_t i = row.first; i < row.end; ++i) {
            const swiftui::DisplayList& widget = *tiles[i].widget;
            const double titleWidth =
                addLine(sheet, tiles[i].title, title, x, y, widget.size.width, measurer);
            const double captionX = titleWidth + kCaptionGap;
            addLine(sheet, tiles[i].caption, caption, x + captionX, y, widget.size.width - captionX,
                    measurer);
            for (const swiftui::DisplayCommand& command : widget.commands) {
                sheet.commands.push_back(translated(command, x, y + labelHeight + kLabelGap));
            }
            x += widget.size.width + kGap;
        }
        y += labelHeight + kLabelGap + row.height + kGap;
    }
    return sheet;
}

} // namespace widgetkit::host
