/*
 * Checks that measuring and painting text gives the same results on whichever thread it runs.
 * doWork produces a fixed series of measurements and PNGs, and expectSame compares two such series
 * entry by entry. Both tests first make the expected series on the test's own thread, then repeat
 * the work on other threads, either at the same time or one after another.
 */
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "tests/render/support/PngImage.h"

#include <gtest/gtest.h>
#include <thread>

namespace render {
namespace {

// The two vectors run in parallel: entry i of each comes from the same text and round.
struct Work {
    std::vector<swiftui::MeasuredText> measured;
    std::vector<Bytes> images;
};

// Measures and paints a fixed set of texts; each thread builds its own Pango context on first use.
Work doWork(int rounds) {
    const PangoTextMeasurer measurer;
    const char* texts[] = {"Monthly total", "$2,597.26", "On pace for $3,100", "Cloud · Databases · Models",
                           "A longer line that has to wrap somewhere inside a narrow widget"};
    Work work;
    for (int round = 0; round < rounds; ++round) {
        for (const char* text : texts) {
            swiftui::TextStyle style;
            // Sizes go 9, 15, 21, 27 and then repeat, with the weight changing in step. Rounds 4
            // to 7 therefore ask again for the styles of rounds 0 to 3.
            style.font = swiftui::Font::system(9 + round % 4 * 6, swiftui::Font::Weight(round % 4));
            style.monospacedDigits = round % 2 == 0;
            style.color = {1, 1, 1, 1};
            const swiftui::MeasuredText m = measurer.measure(text, style, 120, 2);
            swiftui::DisplayList list{{140, 40}, {swiftui::FillRect{{0, 0, 140, 40}, {0.1, 0.1, 0.1, 1}}}};
            for (const swiftui::TextLine& line : m.lines) {
                list.commands.push_back(swiftui::TextRun{line.frame, line.text, style, std::nullopt});
            }
            work.measured.push_back(m);
            // A failed render still adds an entry, which keeps the images lined up with the
            // measurements.
            work.images.push_back(pngData(list, 2).value_or(Bytes{}));
        }
    }
    return work;
}

// A fatal assertion returns from this function only, so the caller still goes on to its next
// comparison.
void expectSame(const Work& got, const Work& expected) {
    ASSERT_EQ(got.measured.size(), expected.measured.size());
    for (std::size_t i = 0; i < got.measured.size(); ++i) {
        ASSERT_EQ(got.measured[i].lines.size(), expected.measured[i].lines.size()) << i;
        for (std::size_t j = 0; j < got.measured[i].lines.size(); ++j) {
            EXPECT_EQ(got.measured[i].lines[j].text, expected.measured[i].lines[j].text) << i;
            EXPECT_EQ(got.measured[i].lines[j].frame, expected.measured[i].lines[j].frame) << i;
        }
        // The pictures, not the compressed bytes: the deflater may pick other, equally valid matches from
        // run to run when other threads are busy, so the files can differ while every pixel is the same.
        const std::optional<testing::DecodedImage> gotImage = testing::decodePng(got.images[i]);
        const std::optional<testing::DecodedImage> expectedImage = testing::decodePng(expected.images[i]);
        // Must come before the comparisons below, which dereference both images.
        ASSERT_TRUE(gotImage && expectedImage) << "image " << i;
        EXPECT_EQ(gotImage->width, expectedImage->width) << "image " << i;
        EXPECT_EQ(gotImage->pixels, expectedImage->pixels) << "image " << i;
    }
}

TEST(Threads, MeasuringAndPaintingOnSeveralThreadsAtOnceGiveTheSameResults) {
    constexpr int rounds = 8;
    const Work expected = doWork(rounds);
    Work first;
    Work second;
    std::thread a([&] { first = doWork(rounds); });
    std::thread b([&] { second = doWork(rounds); });
    // The test's own thread works alongside the other two, so three run at once. Each fills its
    // own Work, and first and second may be read only after the joins.
    const Work here = doWork(rounds);
    a.join();
    b.join();
    expectSame(first, expected);
    expectSame(second, expected);
    expectSame(here, expected);
}

TEST(Threads, ShortLivedThreadsSetUpAndReleaseTheirOwnText) {
    const Work expected = doWork(1);
    for (int i = 0; i < 4; ++i) {
        Work work;
        // Joined at once, so each thread has ended before the next starts, and work outlives the
        // thread that writes to it.
        std::thread([&] { work = doWork(1); }).join();
        expectSame(work, expected);
    }
}

} // namespace
} // namespace render
