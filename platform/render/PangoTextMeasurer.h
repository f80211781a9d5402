#pragma once

#include "platform/swiftui/TextMeasurer.h"

namespace render {

// Measures text with the renderer's own Pango set-up, so every line it reports is drawn exactly as
// measured. Each reported line is final: wrapped (at words, then characters), limited to `maxLines`
// with a tail "…" on the last, and free of line-break characters. Stateless and safe to use from
// several threads at once.
//
// Bad input gets a sane answer: invalid UTF-8 and NUL bytes become U+FFFD; a NaN or negative width
// counts as 0 and an infinite one as unlimited; a negative line limit means no limit; an empty text is
// one empty line of the font's height; every frame is finite.
class PangoTextMeasurer final : public swiftui::TextMeasurer {
public:
    swiftui::MeasuredText measure(std::string_view text, const swiftui::TextStyle& style, double maxWidth,
                                  int maxLines) const override;
};

} // namespace render
