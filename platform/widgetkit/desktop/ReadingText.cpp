#include "platform/widgetkit/desktop/ReadingText.h"

#include "platform/foundation/ElapsedTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace widgetkit::desktop {

namespace {

// Frames from one layout agree to well under this; anything further apart is laid out apart.
constexpr double kSlack = 0.5;
// Marks that separate texts on a line without being words; a reader says them aloud as "dot".
constexpr std::array<std::string_view, 3> kSeparators{"\u00B7", "\u2022", "|"};

struct Piece {
    swiftui::Rect frame;
    std::string text;
    swiftui::TextStyle style;
    bool separated = false; // ended by a separator mark: the next text starts a phrase of its own
};

bool near(double a, double b) {
    return std::fabs(a - b) <= kSlack;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without a separator mark at its end; whether there was one.
bool dropSeparator(std::string& text) {
    std::string_view rest = trimmed(text);
    for (const std::string_view mark : kSeparators) {
        if (rest.ends_with(mark)) {
            rest.remove_suffix(mark.size());
            text = std::string(trimmed(rest));
            return true;
        }
    }
    text = std::string(rest);
    return false;
}

// The first or last code point of UTF-8 text (0 when there is none).
char32_t codePointAt(std::string_view text, bool last) {
    if (text.empty()) {
        return 0;
    }
    std::size_t start = 0;
    if (last) {
        start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
    }
    const auto lead = static_cast<unsigned char>(text[start]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length && start + std::size_t(i) < text.size(); ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[start + std::size_t(i)]) & 0x3F);
    }
    return value;
}

// Scripts written without spaces between words: a line break inside them joins without one.
bool unspaced(char32_t c) {
    return (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// `next` on the same line just after `previous` (or before it, right to left), at most a space's
// width of the font apart: one phrase set as several texts.
bool besideOnLine(const Piece& previous, const Piece& next) {
    const swiftui::Rect& a = previous.frame;
    const swiftui::Rect& b = next.frame;
    if (!near(a.y, b.y) || !near(a.height, b.height)) {
        return false;
    }
    const double gap = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
    return gap >= -kSlack && gap <= previous.style.font.size;
}

// `next` is the line right below `previous`, overlapping it across: a wrapped text's next line.
bool nextLine(const Piece& previous, const Piece& next) {
    const swiftui::Rect& a = previous.frame;
    const swiftui::Rect& b = next.frame;
    return near(b.y, a.y + a.height) && b.x < a.x + a.width && a.x < b.x + b.width;
}

std::optional<std::string> joined(const Piece& previous, const Piece& next) {
    if (previous.separated || !(previous.style == next.style)) {
        return std::nullopt;
    }
    if (next.text.empty()) { // a separator mark on its own: it only ends the phrase
        return besideOnLine(previous, next) ? std::optional(previous.text) : std::nullopt;
    }
    if (besideOnLine(previous, next)) {
        return previous.text + " " + next.text;
    }
    if (nextLine(previous, next)) {
        const bool noSpace =
            unspaced(codePointAt(previous.text, true)) && unspaced(codePointAt(next.text, false));
        return previous.text + (noSpace ? "" : " ") + next.text;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> readingPhrases(const swiftui::DisplayList& list, foundation::Date now) {
    std::vector<Piece> pieces;
    for (const swiftui::DisplayCommand& command : list.commands) {
        const auto* run = std::get_if<swiftui::TextRun>(&command);
        if (run == nullptr) {
            continue;
        }
        const bool drawnAgain = std::ranges::any_of(pieces, [&](const Piece& piece) {
            return piece.text == run->text && near(piece.frame.x, run->frame.x) &&
                   near(piece.frame.y, run->frame.y);
        });
        if (drawnAgain) {
            continue;
        }
        Piece piece{run->frame, run->text, run->style};
        if (run->elapsedSince) {
            piece.text =
                foundation::elapsedTimeText(*run->elapsedSince, now, foundation::ElapsedPrecision::minutes);
        }
        piece.separated = dropSeparator(piece.text);
        pieces.push_back(std::move(piece));
    }

    std::vector<std::string> phrases;
    std::optional<Piece> current;
    const auto finish = [&] {
        if (current && !current->text.empty()) {
            phrases.push_back(current->text);
        }
    };
    for (Piece& piece : pieces) {
        if (current) {
            if (std::optional<std::string> text = joined(*current, piece)) {
                // The phrase goes on from the latest piece: its frame and whether it ends the phrase.
                piece.text = std::move(*text);
                current = std::move(piece);
                continue;
            }
        }
        finish();
        current = std::move(piece);
    }
    finish();
    return phrases;
}

std::string readingText(const swiftui::DisplayList& list, foundation::Date now) {
    std::string text;
    for (const std::string& phrase : readingPhrases(list, now)) {
        if (!text.empty()) {
            text += ", ";
        }
        text += phrase;
    }
    return text;
}

} // namespace widgetkit::desktop
