// A live host's rounds, in process and on a clock the test moves: what is redrawn when.
#include "platform/widgetkit/host/LiveHost.h"

#include "platform/foundation/ISO8601.h"
#include "tests/data/SnapshotDocuments.h"
#include "tests/widgets/ProgramRunner.h"
#include "widgets/TessaroWidgets.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tessaro {
namespace {

using foundation::Date;
using widgetkit::host::LiveRound;

Date at(const char* text) {
    return *foundation::dateFromInternetDateTime(text);
}

class LiveHostTest : public testing::ProgramFixture {
protected:
    LiveRound update(const char* now) {
        foundation::fixClock(at(now));
        return host.update(at(now));
    }

    std::string image(const char* name) const { return testing::contents(data.path() / "live" / name); }

    widgetkit::host::HostProgram program{"tessaro-widgets", "", {}, TessaroWidgets().body()};
    std::ostringstream out;
    std::ostringstream err;
    widgetkit::host::LiveHost host{program, (data.path() / "live").string() + "/", {out, err}};
};

TEST_F(LiveHostTest, RedrawsElapsedTimesAsTheyChangeAndRereadsTheFileAtTheReload) {
    std::filesystem::create_directories(data.path() / "live");
    nlohmann::ordered_json document = testing_support::fullDocument(); // updated at 09:30
    writeFile(document.dump());

    LiveRound round = update("2026-10-15T09:30:00.000Z");
    EXPECT_EQ(round.drawn, 5U);
    EXPECT_EQ(round.next, at("2026-10-15T09:30:01.000Z")); // "0 sec ago" becomes "1 sec ago"
    const std::string categories = image("TessaroCategories-systemMedium.png");
    const std::string total = image("TessaroTotal-systemMedium.png");
    ASSERT_FALSE(categories.empty());

    // Only the images with a footer (medium total, large sources) are drawn again as its text changes.
    round = update("2026-10-15T09:31:00.020Z");
    EXPECT_EQ(round.drawn, 2U);
    EXPECT_EQ(round.next, at("2026-10-15T09:31:01.000Z")); // "1 min ago" becomes "1 min, 1 sec ago"
    EXPECT_NE(image("TessaroTotal-systemMedium.png"), total);

    round = update("2026-10-15T09:31:00.500Z");
    EXPECT_EQ(round.drawn, 0U);

    // The companion application writes new figures; they show only once the timeline is reloaded.
    document["categories"][0]["total"] = 10;
    writeFile(document.dump());
    update("2026-10-15T09:44:59.000Z");
    EXPECT_EQ(image("TessaroCategories-systemMedium.png"), categories);
    round = update("2026-10-15T09:45:00.000Z");
    EXPECT_EQ(round.drawn, 5U);
    EXPECT_EQ(round.next, at("2026-10-15T09:45:01.000Z"));
    EXPECT_NE(image("TessaroCategories-systemMedium.png"), categories);
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(LiveHostTest, AChangedFileIsReadAtTheNextRound) {
    std::filesystem::create_directories(data.path() / "live");
    nlohmann::ordered_json document = testing_support::fullDocument();
    writeFile(document.dump());
    update("2026-10-15T09:30:00.000Z");
    const std::string categories = image("TessaroCategories-systemMedium.png");
    document["categories"][0]["total"] = 10;
    writeFile(document.dump());
    host.reloadAll();
    const LiveRound round = update("2026-10-15T09:30:00.500Z");
    EXPECT_EQ(round.drawn, 5U);
    EXPECT_NE(image("TessaroCategories-systemMedium.png"), categories);
    EXPECT_EQ(round.next, at("2026-10-15T09:30:01.000Z"));
}

TEST_F(LiveHostTest, TheEntryOfTheRoundsOwnRequestIsNotOneStillToCome) {
    std::filesystem::create_directories(data.path() / "live");
    // The provider reads the clock a moment after the round began, and dates its entry then.
    foundation::fixClock(at("2026-10-15T09:30:00.000005Z"));
    const LiveRound round = host.update(at("2026-10-15T09:30:00.000Z"));
    EXPECT_EQ(round.drawn, 5U);
    EXPECT_EQ(round.next, at("2026-10-15T09:45:00.000005Z")); // the reload, not the entry itself
}

TEST_F(LiveHostTest, AFailedWriteIsReportedAsFailedAndTriedAgainSoonBackingOff) {
    // No folder to write in: every image fails, the round says so, and tries again in seconds.
    LiveRound round = update("2026-10-15T09:30:00.000Z");
    EXPECT_EQ(round.drawn, 0U);
    EXPECT_EQ(round.failed, 5U);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("09:30:00.000Z: drew 0 images, 5 failed; next at 2026-10-15T09:30:02.000Z"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(round.next, at("2026-10-15T09:30:02.000Z"));

    round = update("2026-10-15T09:30:02.000Z");
    EXPECT_EQ(round.failed, 5U);
    EXPECT_EQ(round.next, at("2026-10-15T09:30:06.000Z")); // twice as long after a second failure

    // The fault passes: the next try draws them all, and nothing is due until the reload.
    std::filesystem::create_directories(data.path() / "live");
    round = update("2026-10-15T09:30:06.000Z");
    EXPECT_EQ(round.drawn, 5U);
    EXPECT_EQ(round.failed, 0U);
    EXPECT_EQ(round.next, at("2026-10-15T09:45:00.000Z")); // no file: the empty state, no footer
    round = update("2026-10-15T09:30:30.000Z");
    EXPECT_EQ(round.drawn + round.failed, 0U);
}

} // namespace
} // namespace tessaro
