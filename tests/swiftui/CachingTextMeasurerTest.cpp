#include "platform/swiftui/CachingTextMeasurer.h"

#include "tests/swiftui/FakeTextMeasurer.h"

#include <gtest/gtest.h>
#include <limits>

namespace swiftui {
namespace {

// Answers as the fake does, and counts how often it was asked.
class CountingMeasurer final : public TextMeasurer {
public:
    MeasuredText measure(std::string_view text, const TextStyle& style, double maxWidth,
                         int maxLines) const override {
        ++asked;
        return fake.measure(text, style, maxWidth, maxLines);
    }
    testing::FakeTextMeasurer fake;
    mutable int asked = 0;
};

bool same(const MeasuredText& a, const MeasuredText& b) {
    if (!(a.size == b.size) || a.lines.size() != b.lines.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].text != b.lines[i].text || !(a.lines[i].frame == b.lines[i].frame)) {
            return false;
        }
    }
    return true;
}

struct Request {
    const char* name;
    std::string text;
    TextStyle style;
    double maxWidth;
    int maxLines;
};

const double unlimited = std::numeric_limits<double>::infinity();
const TextStyle body{Font::system(13), 0, false, {}};

// Each differs from the first in one argument only: each must get its own answer.
const Request requests[] = {
    {"a footer", "Updated 5 min, 3 sec ago", body, unlimited, 1},
    {"a second later", "Updated 5 min, 4 sec ago", body, unlimited, 1},
    {"larger", "Updated 5 min, 3 sec ago", {Font::system(17), 0, false, {}}, unlimited, 1},
    {"bolder",
     "Updated 5 min, 3 sec ago",
     {Font::system(13, Font::Weight::bold), 0, false, {}},
     unlimited,
     1},
    {"tracked", "Updated 5 min, 3 sec ago", {Font::system(13), 0.5, false, {}}, unlimited, 1},
    {"tabular digits", "Updated 5 min, 3 sec ago", {Font::system(13), 0, true, {}}, unlimited, 1},
    {"narrow", "Updated 5 min, 3 sec ago", body, 60, 1},
    {"narrow, two lines", "Updated 5 min, 3 sec ago", body, 60, 2},
    {"a prefix of it", "Updated 5 min", body, unlimited, 1},
    {"empty", "", body, unlimited, 1},
};

TEST(CachingTextMeasurer, AnswersAsTheMeasurerDoesAndAsksItOncePerRequest) {
    const CountingMeasurer inner;
    const CachingTextMeasurer cache(inner);
    for (int round = 0; round < 3; ++round) {
        for (const Request& r : requests) {
            EXPECT_TRUE(same(cache.measure(r.text, r.style, r.maxWidth, r.maxLines),
                             inner.fake.measure(r.text, r.style, r.maxWidth, r.maxLines)))
                << r.name << ", round " << round;
        }
    }
    EXPECT_EQ(inner.asked, static_cast<int>(std::size(requests)));
}

TEST(CachingTextMeasurer, KeepsWhatIsStillAskedForAndForgetsTheRest) {
    const CountingMeasurer inner;
    const CachingTextMeasurer cache(inner, 4);
    // A footer that changes every second beside a title that does not: the title stays remembered
    // however many footers pass, and old footers are let go.
    for (int second = 0; second < 1000; ++second) {
        cache.measure("Total", body, unlimited, 1);
        cache.measure("Updated " + std::to_string(second) + " sec ago", body, unlimited, 1);
    }
    EXPECT_EQ(inner.asked, 1 + 1000);
    cache.measure("Updated 0 sec ago", body, unlimited, 1);
    EXPECT_EQ(inner.asked, 1 + 1000 + 1);
}

} // namespace
} // namespace swiftui
