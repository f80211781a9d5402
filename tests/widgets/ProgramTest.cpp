// The program as a user runs it: the built executable beside its packaged Info.plist, with a data home
// of the test's own.
#include "tests/data/SnapshotDocuments.h"
#include "tests/widgets/ProgramRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaro {
namespace {

using nlohmann::ordered_json;
using testing::kNow;
using testing::ProgramRun;
using testing_support::ScopedEnvironment;

using ProgramTest = testing::ProgramFixture;

TEST_F(ProgramTest, APlacedFileShowsInTheTimelineAndABrokenOneGivesNull) {
    writeFile(testing_support::fullDocument().dump());
    const ordered_json timeline = runJson(std::string("timeline --json ") + kNow);
    ASSERT_EQ(timeline["entries"].size(), 1U);
    EXPECT_EQ(timeline["entries"][0]["date"], "2026-10-15T09:30:00.000Z");
    EXPECT_EQ(timeline["policy"], (ordered_json{{"after", "2026-10-15T09:45:00.000Z"}}));

    // The snapshot has the file's eleven keys in order, and the same values.
    const ordered_json& snapshot = timeline["entries"][0]["snapshot"];
    ordered_json expected = testing_support::fullDocument();
    ASSERT_EQ(snapshot.size(), 11U);
    auto key = snapshot.begin();
    for (auto wanted = expected.begin(); wanted != expected.end(); ++wanted, ++key) {
        EXPECT_EQ(key.key(), wanted.key());
        EXPECT_EQ(key.value(), wanted.value()) << wanted.key();
    }

    writeFile(R"({"updatedAt":"2026-10-15T09:30:00Z"})");
    EXPECT_EQ(runJson(std::string("timeline --json ") + kNow)["entries"][0]["snapshot"], nullptr);
    EXPECT_EQ(runJson(std::string("snapshot --json ") + kNow)["snapshot"], nullptr);
}

TEST_F(ProgramTest, NumbersReadBackToTheSameDouble) {
    ordered_json document = testing_support::fullDocument();
    document["total"] = 0.1 + 0.2;
    document["series"] = {1e-7, 123456789.123456789, 5e-324, 1.7976931348623157e308, -0.0};
    document.erase("budget");
    writeFile(document.dump());
    const ordered_json snapshot = runJson(std::string("snapshot --json ") + kNow)["snapshot"];
    EXPECT_EQ(snapshot["total"].get<double>(), 0.1 + 0.2);
    EXPECT_EQ(snapshot["series"].get<std::vector<double>>(), document["series"].get<std::vector<double>>());
    EXPECT_EQ(snapshot["budget"], nullptr);
}

TEST_F(ProgramTest, GalleryAndPlaceholderFallBackToTheSample) {
    for (const char* verb : {"snapshot --gallery", "placeholder"}) {
        const ordered_json entry = runJson(std::string(verb) + " --json " + kNow);
        EXPECT_EQ(entry["date"], "2026-10-15T09:30:00.000Z") << verb;
        EXPECT_EQ(entry["snapshot"]["sample"], true) << verb;
        EXPECT_EQ(entry["snapshot"]["updatedAt"], "2026-10-15T09:30:00.000Z") << verb;
        EXPECT_EQ(entry["snapshot"]["sources"][1]["name"], "AWS \u00b7 production") << verb;
    }
    writeFile(testing_support::fullDocument().dump());
    EXPECT_EQ(runJson(std::string("snapshot --gallery --json ") + kNow)["snapshot"]["sample"], false);
}

TEST_F(ProgramTest, ReadableSummaryAndUsageErrors) {
    const ProgramRun summary = run(std::string("snapshot --gallery ") + kNow);
    EXPECT_EQ(summary.code, 0);
    EXPECT_NE(summary.out.find("October 2026: $2,597.26 so far"), std::string::npos) << summary.out;

    const ProgramRun timeline = run(std::string("timeline ") + kNow);
    EXPECT_EQ(timeline.code, 0);
    EXPECT_NE(timeline.out.find("snapshot: none"), std::string::npos) << timeline.out;
    EXPECT_NE(timeline.out.find("reload after: 2026-10-15T09:45:00.000Z"), std::string::npos) << timeline.out;

    for (const char* arguments : {"", "render", "timeline --now yesterday", "snapshot --family tiny"}) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.code, 2) << arguments;
        EXPECT_NE(result.err.find("Usage:"), std::string::npos) << arguments;
    }
}

TEST_F(ProgramTest, NoDataHomeAtAllIsNoSnapshot) {
    const ScopedEnvironment noXdg("XDG_DATA_HOME", nullptr);
    const ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(runJson(std::string("timeline --json ") + kNow)["entries"][0]["snapshot"], nullptr);
}

} // namespace
} // namespace tessaro
