#include "platform/render/PangoTextMeasurer.h"

#include "platform/render/TextSetup.h"
#include "platform/render/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unicode/uchar.h>
#include <unordered_map>

namespace render {
namespace {

constexpr std::string_view ellipsis = "\u2026";
constexpr double unlimited = std::numeric_limits<double>::infinity();

double usableWidth(double maxWidth) {
    if (!(maxWidth > 0)) {
        return 0; // NaN and negative widths offer no room
    }
    return maxWidth > maxWrapWidth ? unlimited : maxWidth;
}

// Every mandatory line break of Unicode's line breaking (LF, CR, CR LF, VT, FF, NEL, U+2028, U+2029)
// ends a paragraph here, so Pango's own breaks inside a paragraph are all soft ones.
std::vector<std::string_view> paragraphs(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t breakLength = 0;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\v' || c == '\f') {
            breakLength = 1;
        } else if (c == '\r') {
            breakLength = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else if (text.substr(i, 2) == "\u0085" || text.substr(i, 3) == "\u2028" ||
                   text.substr(i, 3) == "\u2029") {
            breakLength = c == 0xC2 ? 2 : 3;
        }
        if (breakLength == 0) {
            ++i;
            continue;
        }
        result.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    }
    result.push_back(text.substr(start));
    return result;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

LayoutExtent lineExtent(std::string_view text, const swiftui::TextStyle& style);

// A key naming `text` laid out in `style` (at `width`, where it matters).
std::string styleKey(std::string_view text, const swiftui::TextStyle& style, double width) {
    std::string key;
    key.reserve(text.size() + 40);
    key.append(text);
    key.push_back('\0');
    const double numbers[] = {style.font.size, style.tracking, width};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.push_back(static_cast<char>(style.font.weight));
    key.push_back(style.monospacedDigits ? 1 : 0);
    return key;
}

struct LaidLine {
    std::string text;
    LayoutExtent extent;
};

LaidLine layLine(std::string_view text, const swiftui::TextStyle& style) {
    return {std::string(text), lineExtent(text, style)};
}

// The extent of `text` on one line in `style`. It does not depend on the width offered, and layout
// asks for the same text at several widths (its minimum, its ideal, the width it is given), so each
// thread remembers the last few hundred: shaping is most of the cost of measuring.
LayoutExtent lineExtent(std::string_view text, const swiftui::TextStyle& style) {
    constexpr std::size_t remembered = 512;
    thread_local std::unordered_map<std::string, LayoutExtent> extents;
    std::string key = styleKey(text, style, 0);
    if (const auto found = extents.find(key); found != extents.end()) {
        return found->second;
    }
    if (extents.size() >= remembered) {
        extents.clear();
    }
    const LayoutExtent extent = layoutExtent(sharedLineLayout(text, style).get());
    extents.emplace(std::move(key), extent);
    return extent;
}

bool fits(const LayoutExtent& extent, double width) {
    return extent.width <= width;
}

// Whether some character takes a shape from its neighbours (Arabic, Syriac, N'Ko, Mongolian letters, the
// zero-width joiner): a word broken across lines keeps its joined shapes in the wrapping layout, but is
// drawn line by line, each shaped alone.
bool joinsNeighbours(std::string_view text) {
    for (const char* c = text.data(); c < text.data() + text.size(); c = g_utf8_next_char(c)) {
        switch (u_getIntPropertyValue(static_cast<UChar32>(g_utf8_get_char(c)), UCHAR_JOINING_TYPE)) {
        case U_JT_DUAL_JOINING:
        case U_JT_RIGHT_JOINING:
        case U_JT_LEFT_JOINING:
        case U_JT_JOIN_CAUSING:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A line of a wrapped paragraph as drawn, with its extent when the wrapping layout already knows it.
struct WrappedLine {
    std::string_view text;
    std::optional<LayoutExtent> extent;
};

// Whether Pango, wrapping `paragraph` at width 0, puts each of its characters on a line of its own. It
// does when every character is a grapheme, a glyph and a place to break of its own, in one run of one
// font: no word fits, so it falls back to breaking between characters, and takes the first break as no
// later one is narrower. Layout asks every text for its width at 0 (how far it can shrink), and Pango
// finds those lines by shaping each candidate piece again, dozens of shapings for a short text; the
// lines of single characters are measured once each and remembered.
bool eachCharacterALine(std::string_view paragraph, const swiftui::TextStyle& style) {
    if (paragraph.empty() || joinsNeighbours(paragraph)) {
        return false;
    }
    LayoutPtr layout = sharedLineLayout(paragraph, style);
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    if (pango_layout_get_line_count(layout.get()) != 1 || line == nullptr || line->runs == nullptr ||
        line->runs->next != nullptr) {
        return false;
    }
    const GSList* runs = line->runs;
    const auto* run = static_cast<const PangoGlyphItem*>(runs->data);
    const int characters = run->item->num_chars;
    if (run->item->offset != 0 || run->item->length != static_cast<int>(paragraph.size()) ||
        run->glyphs->num_glyphs != characters) {
        return false;
    }
    // One glyph a character: each glyph starts a cluster of its own, in order.
    const bool backwards = run->item->analysis.level % 2 == 1;
    for (int i = 1; i < characters; ++i) {
        const int before = run->glyphs->log_clusters[i - 1];
        const int after = run->glyphs->log_clusters[i];
        if (backwards ? after >= before : after <= before) {
            return false;
        }
    }
    int attributeCount = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout.get(), &attributeCount);
    if (attributeCount != characters + 1) {
        return false;
    }
    for (int i = 1; i < characters; ++i) {
        if (!attributes[i].is_char_break || !attributes[i].is_cursor_position) {
            return false;
        }
    }
    return true;
}

// The paragraph broken into lines as Pango wraps it at `width`.
std::vector<WrappedLine> wrapParagraph(std::string_view paragraph, const swiftui::TextStyle& style,
                                       double width) {
    std::vector<WrappedLine> lines;
    if (width == 0 && eachCharacterALine(paragraph, style)) {
        for (const char* c = paragraph.data(); c < paragraph.data() + paragraph.size();) {
            const char* next = g_utf8_next_char(c);
            lines.push_back({std::string_view(c, static_cast<std::size_t>(next - c)), std::nullopt});
            c = next;
        }
    } else {
        LayoutPtr layout = makeWrappingLayout(paragraph, style, width);
        const bool keepExtents = !joinsNeighbours(paragraph);
        for (GSList* item = pango_layout_get_lines_readonly(layout.get()); item != nullptr;
             item = item->next) {
            auto* line = static_cast<PangoLayoutLine*>(item->data);
            const auto start =
                static_cast<std::size_t>(std::clamp(line->start_index, 0, int(paragraph.size())));
            const auto length =
                static_cast<std::size_t>(std::clamp(line->length, 0, int(paragraph.size() - start)));
            std::optional<LayoutExtent> extent;
            if (keepExtents) {
                PangoRectangle logical{};
                pango_layout_line_get_extents(line, nullptr, &logical);
                extent = LayoutExtent{std::max(0.0, pango_units_to_double(logical.width)),
                                      std::max(0.0, pango_units_to_double(logical.height))};
            }
            lines.push_back({paragraph.substr(start, length), extent});
        }
    }
    // Spaces at a soft break are not drawn: trailing ones end the line before, leading ones would
    // start the next, and a line of nothing else is dropped. A line drawn as Pango laid it out keeps
    // the extent Pango gave it, which is the extent of the same text laid out alone (checked over
    // half a million lines of several scripts, sizes, weights and trackings; only joining scripts
    // differ); a line that lost spaces is measured again.
    std::vector<WrappedLine> drawn;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        WrappedLine line = lines[i];
        if (i + 1 < lines.size()) {
            line.text = withoutTrailingSpaces(line.text);
        }
        if (i > 0) {
            while (!line.text.empty() && isSpace(line.text.front())) {
                line.text.remove_prefix(1);
            }
            if (line.text.empty()) {
                continue;
            }
        }
        if (line.text.size() != lines[i].text.size()) {
            line.extent.reset();
        }
        drawn.push_back(line);
    }
    if (drawn.empty()) {
        drawn.push_back({paragraph, std::nullopt});
    }
    return drawn;
}

// The same, remembered per thread for the last few dozen paragraphs and widths: layout asks for one text
// at one width with several line limits (all its lines, then as many as the height offered holds), and
// wrapping is a whole Pango layout each time.
std::vector<WrappedLine> wrappedLines(std::string_view paragraph, const swiftui::TextStyle& style,
                                      double width) {
    struct Span {
        std::size_t start;
        std::size_t length;
        std::optional<LayoutExtent> extent;
    };
    constexpr std::size_t remembered = 64;
    thread_local std::unordered_map<std::string, std::vector<Span>> wraps;
    std::string key = styleKey(paragraph, style, width);
    auto found = wraps.find(key);
    if (found == wraps.end()) {
        if (wraps.size() >= remembered) {
            wraps.clear();
        }
        std::vector<Span> spans;
        for (const WrappedLine& line : wrapParagraph(paragraph, style, width)) {
            spans.push_back({static_cast<std::size_t>(line.text.data() - paragraph.data()), line.text.size(),
                             line.extent});
        }
        found = wraps.emplace(std::move(key), std::move(spans)).first;
    }
    std::vector<WrappedLine> lines;
    lines.reserve(found->second.size());
    for (const Span& span : found->second) {
        lines.push_back({paragraph.substr(span.start, span.length), span.extent});
    }
    return lines;
}

// Byte offsets in the text of `layout` where a grapheme cluster starts, 0 and the end included, in order.
std::vector<std::size_t> graphemeBoundaries(PangoLayout* layout, std::string_view text) {
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    std::vector<std::size_t> boundaries{0};
    const char* position = text.data();
    const char* end = text.data() + text.size();
    for (int i = 1; position < end; ++i) {
        position = g_utf8_next_char(position);
        if (position >= end || (i < count && attributes[i].is_cursor_position)) {
            boundaries.push_back(static_cast<std::size_t>(std::min(position, end) - text.data()));
        }
    }
    return boundaries;
}

// Where, roughly, the prefix that leaves room for `room` points ends: the character under that x in
// the laid-out text.
std::size_t prefixEndNear(PangoLayout* layout, std::string_view text, double room) {
    if (!(room > 0)) {
        return 0;
    }
    if (room >= maxWrapWidth) {
        return text.size();
    }
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>(room * PANGO_SCALE), 0, &index, &trailing);
    const char* position = text.data() + std::clamp(index, 0, static_cast<int>(text.size()));
    for (; trailing > 0 && position < text.data() + text.size(); --trailing) {
        position = g_utf8_next_char(position);
    }
    return static_cast<std::size_t>(position - text.data());
}

// The longest grapheme prefix of `text`, trailing spaces dropped, that fits in `width` followed by "…";
// just "…" when not even one grapheme fits. The search starts where the laid-out text says the prefix
// ends and gallops from there, so a truncation costs a few layouts however long the text; it relies
// on a longer prefix never being narrower.
LaidLine truncatedLine(std::string_view text, PangoLayout* textLayout, const swiftui::TextStyle& style,
                       double width) {
    const std::vector<std::size_t> boundaries = graphemeBoundaries(textLayout, text);
    const LayoutExtent ellipsisExtent = lineExtent(ellipsis, style);
    const std::size_t estimate = prefixEndNear(textLayout, text, width - ellipsisExtent.width);

    std::optional<LaidLine> best;
    std::size_t bestIndex = 0;
    const auto fitsAt = [&](std::size_t i) {
        std::string line(withoutTrailingSpaces(text.substr(0, boundaries[i])));
        line += ellipsis;
        LaidLine laid = layLine(line, style);
        if (!fits(laid.extent, width)) {
            return false;
        }
        if (!best || i > bestIndex) {
            best = std::move(laid);
            bestIndex = i;
        }
        return true;
    };

    // Invariant: the prefix at `low` fits (the empty one counts as fitting), the one at `high` does
    // not or is past the end.
    const std::size_t count = boundaries.size();
    std::size_t low = 0;
    std::size_t high = count;
    // Starting from one grapheme at least: when the estimate leaves no room (a width near zero, as
    // layout offers when it asks how small a text can be), one layout settles that nothing fits.
    const std::size_t guess = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::upper_bound(boundaries.begin(), boundaries.end(), estimate) -
                                    boundaries.begin()) -
               1);
    if (guess < count) {
        if (fitsAt(guess)) {
            low = guess;
            for (std::size_t step = 1; low + step < count; step *= 2) {
                if (!fitsAt(low + step)) {
                    high = low + step;
                    break;
                }
                low += step;
            }
        } else {
            high = guess;
            for (std::size_t step = 1; high > step; step *= 2) {
                if (fitsAt(high - step)) {
                    low = high - step;
                    break;
                }
                high -= step;
            }
        }
    }
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (fitsAt(middle) ? low : high) = middle;
    }
    return best ? std::move(*best) : layLine(ellipsis, style);
}

LaidLine truncatedLine(std::string_view text, const swiftui::TextStyle& style, double width) {
    // Narrower than "…" (layout asks how small a text can be at width 0): no prefix fits before it,
    // since a longer line is never narrower, and the text need not be shaped to know that.
    if (!fits(lineExtent(ellipsis, style), width)) {
        return layLine(ellipsis, style);
    }
    // Usually the very layout that just found the line too wide.
    LayoutPtr layout = sharedLineLayout(text, style);
    return truncatedLine(text, layout.get(), style, width);
}

} // namespace

swiftui::MeasuredText PangoTextMeasurer::measure(std::string_view text, const swiftui::TextStyle& style,
                                                 double maxWidth, int maxLines) const {
    const std::string clean = drawableText(text);
    const double width = usableWidth(maxWidth);
    const std::size_t lineLimit =
        maxLines > 0 ? static_cast<std::size_t>(maxLines) : std::numeric_limits<std::size_t>::max();

    std::vector<LaidLine> laid;
    bool truncated = false;
    for (std::string_view paragraph : paragraphs(clean)) {
        if (truncated) {
            break;
        }
        if (laid.size() == lineLimit) {
            // More paragraphs than lines: the last line shows what fits of itself and ends with "…".
            const std::string last = std::move(laid.back().text);
            laid.back() = truncatedLine(last, style, width);
            break;
        }
        const LayoutExtent wholeExtent = lineExtent(paragraph, style);
        if (fits(wholeExtent, width)) {
            laid.push_back({std::string(paragraph), wholeExtent});
            continue;
        }
        if (laid.size() + 1 == lineLimit) {
            // The last line allowed, and the paragraph does not fit on it.
            laid.push_back(truncatedLine(paragraph, style, width));
            truncated = true;
            break;
        }
        const std::vector<WrappedLine> lines = wrappedLines(paragraph, style, width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            LaidLine line = lines[i].extent ? LaidLine{std::string(lines[i].text), *lines[i].extent}
                                            : layLine(lines[i].text, style);
            // On the last line allowed, the rest of the paragraph from this line on (or a lone character
            // too wide for the line) gives way to "…".
            if (laid.size() + 1 == lineLimit && (i + 1 < lines.size() || !fits(line.extent, width))) {
                const auto offset = static_cast<std::size_t>(lines[i].text.data() - paragraph.data());
                laid.push_back(truncatedLine(paragraph.substr(offset), style, width));
                truncated = true;
                break;
            }
            laid.push_back(std::move(line));
        }
    }

    swiftui::MeasuredText measured;
    double y = 0;
    for (LaidLine& line : laid) {
        measured.lines.push_back({std::move(line.text), {0, y, line.extent.width, line.extent.height}});
        measured.size.width = std::max(measured.size.width, line.extent.width);
        y += line.extent.height;
    }
    measured.size.height = y;
    return measured;
}

} // namespace render
