#include "data/SnapshotJson.h"

#include "data/SnapshotDecoder.h"
#include "platform/foundation/ISO8601.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(SnapshotJson, KeysInRecordOrderWithANullBudget) {
    const Snapshot snapshot(foundation::Date::fromMillisecondsSince1970(1'792'056'600'123), "USD", "2026-10",
                            1, 2, 3, std::nullopt, false, {0.1}, {}, {Snapshot::Source("S", 4, "#000000")});
    EXPECT_EQ(snapshotJson(snapshot).dump(),
              R"({"updatedAt":"2026-10-15T09:30:00.123Z","currency":"USD","month":"2026-10","total":1.0,)"
              R"("forecast":2.0,"prevMonthTotal":3.0,"budget":null,"sample":false,"series":[0.1],)"
              R"("categories":[],"sources":[{"name":"S","total":4.0,"color":"#000000"}]})");
}

TEST(SnapshotJson, ReadsBackThroughTheDecoderToTheSameSnapshot) {
    const Snapshot sample = Snapshot::preview();
    // The printed date carries milliseconds; compare with the sample's date floored to them.
    const foundation::Date floored =
        foundation::Date::fromMillisecondsSince1970(sample.updatedAt().millisecondsSince1970());
    const Snapshot expected(floored, sample.currency(), sample.month(), sample.total(), sample.forecast(),
                            sample.prevMonthTotal(), 1234.5678901234567, sample.sample(), sample.series(),
                            sample.categories(), sample.sources());
    auto decoded = decodeSnapshot(snapshotJson(expected).dump(), [](std::string_view text) {
        return foundation::dateFromInternetDateTime(text);
    });
    ASSERT_TRUE(std::holds_alternative<Snapshot>(decoded));
    EXPECT_EQ(std::get<Snapshot>(decoded), expected);
}

} // namespace
} // namespace tessaro
