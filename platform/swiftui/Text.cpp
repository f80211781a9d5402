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
// How close the shrunk size comes to the largest that fits: far below anything visible.
constexpr double kSizePrecision = 1.0 / 64;
// Bisection steps at most: a range of a thousand points narrows to the precision in 16.
constexpr int kMaxShrinkSteps = 16;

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

    Size computeSize(ProposedSize proposal) override { return fit(proposal).size; }

    bool retimeContent(foundation::Date now) override {
        if (!elapsedSince_) {
            return false;
        }
        std::string text = foundation::elapsedTimeText(*elapsedSince_, now);
        if (text == text_) {
            return false;
        }
        text_ = std::move(text);
        fitted_.clear();
        shortened_.clear();
        return true;
    }

    void placeContent(Rect bounds, ProposedSize proposal, LaidOutView& node, DisplayList& list) override {
        const Fitted& fitted = fit(proposal);
        const TextStyle style = styleAt(fitted.fontSize);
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
        double maxWidth = 0;
        double fontSize = 0;
        MeasuredText measured;
        Size size;
    };

    // One try at a size: the text wrapped at the width without a line limit, and whether it then needs
    // no more lines than its limit and no line is wider than the width.
    struct Attempt {
        bool fits = false;
        MeasuredText measured;
    };

    TextStyle styleAt(double fontSize) const {
        TextStyle style = style_;
        style.font.size = fontSize;
        return style;
    }

    Attempt attempt(double fontSize, double maxWidth) const {
        Attempt result{false, measurer_.measure(text_, styleAt(fontSize), maxWidth, 0)};
        result.fits = result.measured.lines.size() <= static_cast<std::size_t>(lineLimit_) &&
                      result.measured.size.width <= maxWidth;
        return result;
    }

    Fitted finish(double maxWidth, double fontSize, MeasuredText measured) const {
        Fitted fitted{maxWidth, fontSize, std::move(measured), {}};
        fitted.size = cleaned(fitted.measured.size);
        // A text limited to lines is never wider than offered; only a lone "…" could be.
        if (lineLimit_ > 0) {
            fitted.size.width = std::min(fitted.size.width, maxWidth);
        }
        fitted.size = {finiteLength(fitted.size.width), finiteLength(fitted.size.height)};
        return fitted;
    }

    // The largest size from the minimum scale factor up to the font's size at which the text fits its
    // line limit (to within kSizePrecision), truncated at the smallest size when none fits. A line's
    // width grows almost in proportion to the size, so for one line a guess from the natural width
    // usually settles it in two tries; bisection finishes whatever the guess leaves open.
    Fitted fitText(double maxWidth) const {
        const double full = style_.font.size;
        if (full <= 0) {
            return {maxWidth, 0, {}, {}};
        }
        if (lineLimit_ == 0 || scaleFactor_ >= 1) {
            return finish(maxWidth, full, measurer_.measure(text_, styleAt(full), maxWidth, lineLimit_));
        }
        Attempt top = attempt(full, maxWidth);
        if (top.fits) {
            // Within its limit the unlimited measurement is the limited one.
            return finish(maxWidth, full, std::move(top.measured));
        }
        const double smallest = full * scaleFactor_;
        Attempt bottom = attempt(smallest, maxWidth);
        if (!bottom.fits) {
            return finish(maxWidth, smallest,
                          measurer_.measure(text_, styleAt(smallest), maxWidth, lineLimit_));
        }

        double low = smallest; // fits
        double high = full;    // does not
        MeasuredText lowMeasured = std::move(bottom.measured);
        const auto narrow = [&](double size) {
            Attempt tried = attempt(size, maxWidth);
            if (tried.fits) {
                low = size;
                lowMeasured = std::move(tried.measured);
            } else {
                high = size;
            }
        };
        if (lineLimit_ == 1) {
            const double natural = measurer_.measure(text_, styleAt(full), infinity, 0).size.width;
            const double guess = natural > 0 ? full * maxWidth / natural : low;
            if (guess > low && guess < high) {
                narrow(guess);
                const double next = guess == low ? guess + kSizePrecision : guess - kSizePrecision;
                if (next > low && next < high) {
                    narrow(next);
                }
            }
        }
        for (int step = 0; step < kMaxShrinkSteps && high - low > kSizePrecision; ++step) {
            narrow((low + high) / 2);
        }
        return finish(maxWidth, low, std::move(lowMeasured));
    }

    // The text fitted to the width offered, then, like the platform, given up line by line when the
    // height offered cannot hold them all: the last line that fits ends with "…" (one line at least).
    const Fitted& fit(ProposedSize proposal) {
        const double maxWidth = proposal.width.value_or(infinity);
        const Fitted& whole = fitWidth(maxWidth);
        const std::size_t lines = linesWithin(whole.measured, proposal.height.value_or(infinity));
        if (lines >= whole.measured.lines.size()) {
            return whole;
        }
        for (const Shortened& shortened : shortened_) {
            if (shortened.lines == lines && shortened.fitted.maxWidth == maxWidth) {
                return shortened.fitted;
            }
        }
        const double fontSize = whole.fontSize;
        if (shortened_.size() == kRemembered) {
            shortened_.erase(shortened_.begin());
        }
        shortened_.push_back(
            {lines, finish(maxWidth, fontSize,
                           measurer_.measure(text_, styleAt(fontSize), maxWidth, static_cast<int>(lines)))});
        return shortened_.back().fitted;
    }

    // How many of the lines fit in `height`; never fewer than one.
    static std::size_t linesWithin(const MeasuredText& measured, double height) {
        constexpr double kTolerance = 0.01;
        std::size_t count = 0;
        while (count < measured.lines.size() && measured.lines[count].frame.maxY() <= height + kTolerance) {
            ++count;
        }
        return std::max<std::size_t>(count, 1);
    }

    // One fitting to a width serves every height that holds all its lines.
    const Fitted& fitWidth(double maxWidth) {
        for (const Fitted& fitted : fitted_) {
            if (fitted.maxWidth == maxWidth) {
                return fitted;
            }
        }
        if (fitted_.size() == kRemembered) {
            fitted_.erase(fitted_.begin());
        }
        fitted_.push_back(fitText(maxWidth));
        return fitted_.back();
    }

    struct Shortened {
        std::size_t lines = 0;
        Fitted fitted;
    };

    static constexpr std::size_t kRemembered = 6;

    std::string text_;
    std::optional<foundation::Date> elapsedSince_;
    const TextMeasurer& measurer_;
    int lineLimit_;
    double scaleFactor_;
    TextStyle style_;
    std::vector<Fitted> fitted_;
    std::vector<Shortened> shortened_;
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
