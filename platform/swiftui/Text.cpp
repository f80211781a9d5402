#include "platform/swiftui/Text.h"

#include "platform/foundation/ElapsedTime.h"
#include "platform/swiftui/layout/LayoutElement.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace swiftui {

namespace detail {

namespace {

// Font sizes beyond this draw nothing sensible and only cost time.
constexpr double kMaxFontSize = 1000;
// Shrinking never goes below this fraction, so a text always keeps a drawable size.
constexpr double kSmallestScaleFactor = 0.01;
// Halvings of the shrink range: enough for a hundredth of a point on any sane font size.
constexpr int kShrinkSteps = 14;

double cleanedFontSize(double size) {
    if (std::isnan(size) || size <= 0) {
        return 0;
    }
    return std::min(size, kMaxFontSize);
}

double cleanedScaleFactor(double factor) {
    if (std::isnan(factor)) {
        return 1;
    }
    return std::clamp(factor, kSmallestScaleFactor, 1.0);
}

double cleanedTracking(double tracking) {
    if (std::isnan(tracking)) {
        return 0;
    }
    return std::clamp(tracking, -kMaxFontSize, kMaxFontSize);
}

class TextElement final : public LayoutElement {
public:
    TextElement(std::string text, std::optional<foundation::Date> elapsedSince,
                const Environment& environment, const TextMeasurer& measurer)
        : text_(std::move(text)), elapsedSince_(elapsedSince), measurer_(measurer),
          lineLimit_(std::max(0, environment.lineLimit)),
          scaleFactor_(cleanedScaleFactor(environment.minimumScaleFactor)) {
        style_.font = environment.font;
        style_.font.size = cleanedFontSize(environment.font.size);
        style_.tracking = cleanedTracking(environment.tracking);
        style_.monospacedDigits = environment.monospacedDigit;
        style_.color = cleanedColor(environment.foregroundStyle);
    }

protected:
    std::string_view kind() const override { return "Text"; }

    Size computeSize(ProposedSize proposal) override {
        const Fitted& fitted = fit(proposal);
        return fitted.size;
    }

    void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) override {
        const Fitted& fitted = fit(proposal);
        TextStyle style = style_;
        style.font.size = fitted.fontSize;
        node.fontSize = fitted.fontSize;
        const auto& lines = fitted.measured.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            if (i > 0) {
                node.text += '\n';
            }
            node.text += line.text;
            if (line.text.empty()) {
                continue;
            }
            const Rect frame = finiteRect(
                {bounds.x + line.frame.x, bounds.y + line.frame.y, line.frame.width, line.frame.height});
            list.commands.emplace_back(TextRun{frame, line.text, style, elapsedSince_});
        }
    }

private:
    struct Fitted {
        ProposedSize proposal;
        double fontSize = 0;
        MeasuredText measured;
        Size size;
    };

    TextStyle styleAt(double fontSize) const {
        TextStyle style = style_;
        style.font.size = fontSize;
        return style;
    }

    // The text fits when, wrapped at the width, it needs no more lines than its limit and no line is
    // wider than the width.
    bool fits(double fontSize, double maxWidth) const {
        const MeasuredText measured = measurer_.measure(text_, styleAt(fontSize), maxWidth, 0);
        return measured.lines.size() <= static_cast<std::size_t>(lineLimit_) &&
               measured.size.width <= maxWidth;
    }

    // The largest size from the minimum scale factor up to the font's size at which the text fits its
    // line limit; the smallest one when none does (the text is then truncated).
    double fittingFontSize(double maxWidth) const {
        const double full = style_.font.size;
        if (lineLimit_ == 0 || scaleFactor_ >= 1 || fits(full, maxWidth)) {
            return full;
        }
        double low = full * scaleFactor_;
        if (!fits(low, maxWidth)) {
            return low;
        }
        double high = full;
        for (int step = 0; step < kShrinkSteps; ++step) {
            const double middle = (low + high) / 2;
            (fits(middle, maxWidth) ? low : high) = middle;
        }
        return low;
    }

    const Fitted& fit(ProposedSize proposal) {
        for (const Fitted& fitted : fitted_) {
            if (fitted.proposal == proposal) {
                return fitted;
            }
        }
        const double maxWidth = proposal.width.value_or(infinity);
        Fitted fitted{proposal, 0, {}, {}};
        if (style_.font.size > 0) {
            fitted.fontSize = fittingFontSize(maxWidth);
            fitted.measured = measurer_.measure(text_, styleAt(fitted.fontSize), maxWidth, lineLimit_);
            fitted.size = cleaned(fitted.measured.size);
            // A text limited to lines is never wider than offered; only a lone "…" could be.
            if (lineLimit_ > 0) {
                fitted.size.width = std::min(fitted.size.width, maxWidth);
            }
            fitted.size = {finiteLength(fitted.size.width), finiteLength(fitted.size.height)};
        }
        if (fitted_.size() == kRemembered) {
            fitted_.erase(fitted_.begin());
        }
        fitted_.push_back(std::move(fitted));
        return fitted_.back();
    }

    static constexpr std::size_t kRemembered = 4;

    std::string text_;
    std::optional<foundation::Date> elapsedSince_;
    const TextMeasurer& measurer_;
    int lineLimit_;
    double scaleFactor_;
    TextStyle style_;
    std::vector<Fitted> fitted_;
};

struct RelativeDate {
    foundation::Date date;
};

using TextContent = std::variant<std::string, LocalizedStringKey, RelativeDate>;

class TextNode final : public ViewNode {
public:
    explicit TextNode(TextContent content) : content_(std::move(content)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        std::string text;
        std::optional<foundation::Date> elapsedSince;
        if (const auto* verbatim = std::get_if<std::string>(&content_)) {
            text = *verbatim;
        } else if (const auto* key = std::get_if<LocalizedStringKey>(&content_)) {
            text = key->resolved();
        } else {
            const foundation::Date date = std::get<RelativeDate>(content_).date;
            text = foundation::elapsedTimeText(date, environment.now);
            elapsedSince = date;
        }
        out.add(std::make_unique<TextElement>(std::move(text), elapsedSince, environment, context.measurer));
    }

private:
    TextContent content_;
};

} // namespace

} // namespace detail

Text::Text(std::string verbatim)
    : View(std::make_shared<const detail::TextNode>(detail::TextContent(std::move(verbatim)))) {}

Text::Text(LocalizedStringKey key)
    : View(std::make_shared<const detail::TextNode>(detail::TextContent(std::move(key)))) {}

Text::Text(foundation::Date date, DateStyle /*style*/)
    : View(std::make_shared<const detail::TextNode>(detail::TextContent(detail::RelativeDate{date}))) {}

} // namespace swiftui
