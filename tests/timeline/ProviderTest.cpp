#include "timeline/Provider.h"

#include "tests/data/SnapshotDocuments.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using testing_support::ScopedEnvironment;
using testing_support::TemporaryDirectory;

// The test binary's folder is its main bundle, packaged for group.tessaro.shared; the data home is ours.
class ProviderTest : public ::testing::Test {
protected:
    void writeFile(std::string_view contents) const {
        data.write("group-containers/group.tessaro.shared/widget.json", contents);
    }

    static widgetkit::TimelineProviderContext context(bool gallery) {
        widgetkit::TimelineProviderContext context;
        context.isPreview = gallery;
        return context;
    }

    // Calls the request and checks its completion ran exactly once before it returned.
    Entry snapshotEntry(bool gallery) const {
        int calls = 0;
        std::optional<Entry> result;
        provider.getSnapshot(context(gallery), [&](Entry entry) {
            ++calls;
            result = std::move(entry);
        });
        EXPECT_EQ(calls, 1);
        return result.value_or(Entry{});
    }

    widgetkit::Timeline<Entry> timeline() const {
        int calls = 0;
        std::optional<widgetkit::Timeline<Entry>> result;
        provider.getTimeline(context(false), [&](widgetkit::Timeline<Entry> made) {
            ++calls;
            result.emplace(std::move(made));
        });
        EXPECT_EQ(calls, 1);
        return result.value_or(widgetkit::Timeline<Entry>({}, widgetkit::TimelineReloadPolicy::never()));
    }

    TemporaryDirectory data;
    ScopedEnvironment xdg{"XDG_DATA_HOME", data.path().c_str()};
    Provider provider;
};

TEST_F(ProviderTest, PlaceholderCarriesTheSampleAndReadsNoFile) {
    writeFile(testing_support::minimalDocument());
    const foundation::Date before = foundation::Date::now();
    const Entry entry = provider.placeholder(context(false));
    EXPECT_GE(entry.date, before);
    EXPECT_LE(entry.date, foundation::Date::now());
    EXPECT_EQ(entry.snapshot, Snapshot::preview());
}

TEST_F(ProviderTest, TimelineWithoutAFileIsOneEmptyEntryReloadedAfter900Seconds) {
    const foundation::Date before = foundation::Date::now();
    const widgetkit::Timeline<Entry> made = timeline();
    const foundation::Date after = foundation::Date::now();
    ASSERT_EQ(made.entries().size(), 1U);
    const Entry& entry = made.entries().front();
    EXPECT_EQ(entry.snapshot, std::nullopt);
    EXPECT_GE(entry.date, before);
    EXPECT_LE(entry.date, after);
    ASSERT_EQ(made.policy().kind(), widgetkit::TimelineReloadPolicy::Kind::after);
    EXPECT_GE(made.policy().date()->timeIntervalSince(entry.date), 900);
    EXPECT_LE(*made.policy().date(), after.addingTimeInterval(900));
}

TEST_F(ProviderTest, TimelineCarriesTheLoadedSnapshotNeverTheSample) {
    writeFile(testing_support::fullDocument().dump());
    const widgetkit::Timeline<Entry> made = timeline();
    ASSERT_EQ(made.entries().size(), 1U);
    EXPECT_EQ(made.entries().front().snapshot, Snapshot::load());
    EXPECT_FALSE(made.entries().front().snapshot->sample());

    writeFile("{}");
    EXPECT_EQ(timeline().entries().front().snapshot, std::nullopt);
}

TEST_F(ProviderTest, SnapshotRequestsUseTheSampleOnlyInTheGallery) {
    EXPECT_EQ(snapshotEntry(true).snapshot, Snapshot::preview());
    EXPECT_EQ(snapshotEntry(false).snapshot, std::nullopt);

    writeFile(testing_support::fullDocument().dump());
    const auto loaded = Snapshot::load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(snapshotEntry(true).snapshot, loaded);
    EXPECT_EQ(snapshotEntry(false).snapshot, loaded);
}

TEST_F(ProviderTest, TheFixedClockDatesEveryEntry) {
    const foundation::Date fixed = foundation::Date::fromMillisecondsSince1970(1'792'056'600'000);
    foundation::fixClock(fixed);
    EXPECT_EQ(provider.placeholder(context(false)).date, fixed);
    EXPECT_EQ(snapshotEntry(true).date, fixed);
    const widgetkit::Timeline<Entry> made = timeline();
    EXPECT_EQ(made.entries().front().date, fixed);
    EXPECT_EQ(made.policy(), widgetkit::TimelineReloadPolicy::after(fixed.addingTimeInterval(900)));
}

} // namespace
} // namespace tessaro
