#include "data/Snapshot.h"

#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

TEST(SnapshotPreview, HoldsTheSampleFigures) {
    const Snapshot sample = Snapshot::preview();
    EXPECT_EQ(sample.currency(), "USD");
    EXPECT_EQ(sample.month(), "2026-10");
    EXPECT_EQ(sample.total(), 2597.26);
    EXPECT_EQ(sample.forecast(), 3097);
    EXPECT_EQ(sample.prevMonthTotal(), 2839);
    EXPECT_EQ(sample.budget(), std::nullopt);
    EXPECT_TRUE(sample.sample());
    EXPECT_EQ(sample.series(),
              (std::vector<double>{62, 71, 58, 90, 84, 77, 110, 96, 88, 102, 93, 120, 105, 98}));

    ASSERT_EQ(sample.categories().size(), 4U);
    EXPECT_EQ(sample.categories()[2], Snapshot::Category("database", "Databases", 107.06, "#2a8a5a"));
    const double categories = std::accumulate(sample.categories().begin(), sample.categories().end(), 0.0,
                                              [](double sum, const auto& c) { return sum + c.total(); });
    EXPECT_EQ(categories, sample.total());

    ASSERT_EQ(sample.sources().size(), 6U);
    const double sources = std::accumulate(sample.sources().begin(), sample.sources().end(), 0.0,
                                           [](double sum, const auto& s) { return sum + s.total(); });
    EXPECT_EQ(sources, 2521);
    EXPECT_EQ(sample.sources()[1].name(), "AWS \u00b7 production");
    EXPECT_EQ(sample.sources()[1].name().size(), 17U);
    EXPECT_EQ(sample.sources()[5], Snapshot::Source("DigitalOcean", 59, "#3f7bff"));
}

// The clock is read once, at the first read in the process; these checks run in a fresh process so
// that no other test has built the sample first.
TEST(SnapshotPreviewDeathTest, BuiltOnceAtFirstReadEvenFromManyThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const foundation::Date before = foundation::Date::now();
            std::vector<Snapshot> seen(8, Snapshot({}, "", "", 0, 0, 0, std::nullopt, false, {}, {}, {}));
            std::vector<std::thread> threads;
            for (std::size_t i = 0; i < seen.size(); ++i) {
                threads.emplace_back([&seen, i] { seen[i] = Snapshot::preview(); });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
            const foundation::Date after = foundation::Date::now();
            bool consistent = seen.front().updatedAt() >= before && seen.front().updatedAt() <= after;
            for (const Snapshot& snapshot : seen) {
                consistent = consistent && snapshot == seen.front();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            consistent = consistent && Snapshot::preview().updatedAt() == seen.front().updatedAt();
            std::exit(consistent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tessaro
