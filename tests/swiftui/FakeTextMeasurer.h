#pragma once

#include "platform/swiftui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace swiftui::testing {

// A measurer with fixed metrics, so layout tests know every length in advance: each character (each
// UTF-8 code point) is 0.5 × the font size wide plus the tracking, each line 1.2 × the font size high.
// It wraps at spaces when it can and inside words when it must; a line cut short by the line limit
// ends with "…" (as wide as one character), and so does a text that cannot fit a single character.
class FakeTextMeasurer final : public TextMeasurer {
public:
    static double advance(const TextStyle& style) { return style.font.size * 0.5 + style.tracking; }
    static double lineHeight(const TextStyle& style) { return style.font.size * 1.2; }

    MeasuredText measure(std::string_view text, const TextStyle& style, double maxWidth,
                         int maxLines) const override {
        const double width = advance(style);
        const double height = lineHeight(style);
        const std::vector<std::string> characters = split(text);
        std::size_t perLine = characters.size();
        if (std::isfinite(maxWidth) && width > 0) {
            const double fitting = std::floor(maxWidth / width + 1e-9);
            perLine = fitting < 1 ? 0 : static_cast<std::size_t>(std::min<double>(fitting, 1e9));
        }

        std::vector<std::string> lines;
        std::size_t start = 0;
        bool cut = false;
        if (characters.empty()) {
            lines.emplace_back();
        }
        while (start < characters.size()) {
            if (maxLines > 0 && lines.size() == static_cast<std::size_t>(maxLines)) {
                cut = true;
                break;
            }
            if (perLine == 0) {
                cut = true;
                break;
            }
            std::size_t end = std::min(characters.size(), start + perLine);
            std::size_t next = end;
            if (end < characters.size()) {
                // Break after the last space of the line when there is one.
                for (std::size_t i = end; i > start; --i) {
                    if (characters[i - 1] == " ") {
                        end = i - 1;
                        next = i;
                        break;
                    }
                }
            }
            std::string line;
            for (std::size_t i = start; i < end; ++i) {
                line += characters[i];
            }
            lines.push_back(line);
            start = next;
        }

        MeasuredText result;
        if (cut) {
            if (lines.empty()) {
                lines.emplace_back("…");
            } else {
                std::vector<std::string> last = split(lines.back());
                while (!last.empty() && (last.size() + 1) * width > maxWidth + 1e-9) {
                    last.pop_back();
                }
                std::string line;
                for (const auto& c : last) {
                    line += c;
                }
                lines.back() = line + "…";
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double lineWidth = static_cast<double>(split(lines[i]).size()) * width;
            result.lines.push_back({lines[i], Rect{0, static_cast<double>(i) * height, lineWidth, height}});
            result.size.width = std::max(result.size.width, lineWidth);
        }
        result.size.height = static_cast<double>(lines.size()) * height;
        return result;
    }

    static std::vector<std::string> split(std::string_view text) {
        std::vector<std::string> characters;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0xF0) {
                length = 4;
            } else if (byte >= 0xE0) {
                length = 3;
            } else if (byte >= 0xC0) {
                length = 2;
            }
            length = std::min(length, text.size() - i);
            characters.emplace_back(text.substr(i, length));
            i += length;
        }
        return characters;
    }
};

} // namespace swiftui::testing
