#include "data/SnapshotCheck.h"

#include "data/Snapshot.h"
#include "tests/data/SnapshotDocuments.h"
#include "tests/foundation/BundleFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace tessaro {
namespace {

using testing_support::BundleFolder;
using testing_support::ScopedEnvironment;
using testing_support::stringEntry;

constexpr const char* kGroup = "group.test.shared";

// The full document as a person would write it, one key a line, so faults have telling places.
std::string documentWith(std::string_view from, std::string_view to) {
    std::string text = testing_support::fullDocument().dump(2);
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

struct Scene {
    const BundleFolder& folder;
    std::filesystem::path file() const { return folder.container(kGroup) / "widget.json"; }
    void writeFile(std::string_view contents) const {
        folder.write(std::filesystem::relative(file(), folder.bundlePath().parent_path()), contents);
    }
};

struct CheckCase {
    const char* name;
    std::function<void(const Scene&)> prepare;
    const char* failingStep;  // "" when the file's figures show
    std::string detailEnding; // how the last step's line ends
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class SnapshotCheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SnapshotCheckCases, SaysWhereTheWayEndsAndWhy) {
    const CheckCase& c = GetParam();
    const BundleFolder folder(kGroup);
    const Scene setup{folder};
    c.prepare(setup);
    const foundation::Bundle bundle(folder.bundlePath());

    const SnapshotCheck check = checkSnapshot(bundle);
    ASSERT_FALSE(check.steps.empty());
    const CheckStep& last = check.steps.back();
    // The check and the widgets' loader agree on every file.
    EXPECT_EQ(check.shows, Snapshot::load(bundle).has_value());
    EXPECT_EQ(check.shows, std::string_view(c.failingStep).empty());
    if (check.shows) {
        EXPECT_TRUE(last.ok);
        EXPECT_EQ(last.name, "contents");
    } else {
        EXPECT_FALSE(last.ok);
        EXPECT_EQ(last.name, c.failingStep);
    }
    EXPECT_TRUE(last.detail.ends_with(c.detailEnding)) << last.detail;
    for (std::size_t i = 0; i + 1 < check.steps.size(); ++i) {
        EXPECT_TRUE(check.steps[i].ok) << check.steps[i].name;
    }
}

const std::string kFile = "/group-containers/group.test.shared/widget.json";

INSTANTIATE_TEST_SUITE_P(
    Reasons, SnapshotCheckCases,
    ::testing::Values(
        CheckCase{"Decodes", [](const Scene& s) { s.writeFile(testing_support::fullDocument().dump(2)); }, "",
                  "decoded: data, updated 2026-10-15T09:30:00.000Z"},
        CheckCase{"NoInfoPlist",
                  [](const Scene& s) { std::filesystem::remove(s.folder.bundlePath() / "Info.plist"); },
                  "setting", "Info.plist is missing or is not a property list dictionary"},
        CheckCase{"NoSettingKey",
                  [](const Scene& s) { s.folder.writeInfo(stringEntry("CFBundleName", "TestWidgets")); },
                  "setting", "Info.plist has no TessaroAppGroup key"},
        CheckCase{"SettingNotAString",
                  [](const Scene& s) {
                      s.folder.writeInfo(stringEntry("CFBundleName", "TestWidgets") +
                                         "<key>TessaroAppGroup</key><integer>7</integer>\n");
                  },
                  "setting", "TessaroAppGroup is a number, not a string"},
        CheckCase{"GroupNotAPlainName",
                  [](const Scene& s) {
                      s.folder.writeInfo(stringEntry("CFBundleName", "TestWidgets") +
                                         stringEntry("TessaroAppGroup", "../x"));
                  },
                  "entitlement",
                  "'../x' is not a plain group name (empty, '.', '..', or with '/' or a control character)"},
        CheckCase{"GroupNotEntitled",
                  [](const Scene& s) {
                      s.folder.writeEntitlements(
                          "<key>application-groups</key><array><string>group.other</string></array>\n");
                  },
                  "entitlement",
                  "does not list group.test.shared under application-groups (it lists group.other)"},
        CheckCase{"NoEntitlements",
                  [](const Scene& s) {
                      std::filesystem::remove(s.folder.bundlePath() / "TestWidgets.entitlements");
                  },
                  "entitlement", "(it lists none, or cannot be read)"},
        CheckCase{"FileMissing", [](const Scene&) {}, "file", kFile + ": missing"},
        CheckCase{"FileADirectory", [](const Scene& s) { std::filesystem::create_directories(s.file()); },
                  "file", kFile + ": not a regular file (a directory)"},
        CheckCase{"FileALinkToNothing",
                  [](const Scene& s) {
                      std::filesystem::create_directories(s.file().parent_path());
                      std::filesystem::create_symlink("nowhere.json", s.file());
                  },
                  "file", kFile + ": missing (a symbolic link to nothing)"},
        CheckCase{"FileALinkLoop",
                  [](const Scene& s) {
                      std::filesystem::create_directories(s.file().parent_path());
                      std::filesystem::create_symlink("widget.json", s.file());
                  },
                  "file", kFile + ": unreadable: Too many levels of symbolic links"},
        CheckCase{"FileTooLarge",
                  [](const Scene& s) {
                      s.writeFile("{}");
                      std::filesystem::resize_file(s.file(), 256 * 1024 + 1);
                  },
                  "file", kFile + ": too large: 262145 bytes, at most 262144"},
        CheckCase{
            "NotJson", [](const Scene& s) { s.writeFile("{\n  \"total\": tru\n}"); }, "contents",
            "not valid JSON: syntax error while parsing value - invalid literal; last read: '\"total\": "
            "tru<U+000A>', line 2, column 15"},
        CheckCase{"DateWithoutFraction",
                  [](const Scene& s) {
                      s.writeFile(documentWith("\"updatedAt\": \"2026-10-15T09:30:00.000Z\"",
                                               "\"updatedAt\": \"2026-10-15T09:30:00Z\""));
                  },
                  "contents", "updatedAt: a date needs fractional seconds, line 2, column 16"},
        CheckCase{"DateOutOfRange",
                  [](const Scene& s) {
                      s.writeFile(documentWith("2026-10-15T09:30:00.000Z", "2026-02-30T09:30:00.000Z"));
                  },
                  "contents",
                  "updatedAt: the day must be two digits from 01 to 28 in that month, line 2, column 16"},
        CheckCase{
            "WrongType",
            [](const Scene& s) { s.writeFile(documentWith("\"total\": 2597.26", "\"total\": \"2597.26\"")); },
            "contents", "total: expected a number, line 5, column 12"},
        CheckCase{"MissingKeyInAList",
                  [](const Scene& s) { s.writeFile(documentWith(",\n      \"color\": \"#3f7bff\"", "")); },
                  "contents", "categories[1].color: missing key, line 26, column 5"},
        CheckCase{"DuplicateKey", [](const Scene& s) { s.writeFile("{\"total\": 1,\n \"total\": 2}"); },
                  "contents", "total: duplicate key, line 2, column 2"},
        CheckCase{"NotAnObject", [](const Scene& s) { s.writeFile("  [1]"); }, "contents",
                  "the top-level value is not an object, line 1, column 3"},
        CheckCase{"NulByte", [](const Scene& s) { s.writeFile(std::string("{\"é\"\0}", 7)); }, "contents",
                  "NUL byte in the file, line 1, column 5"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(SnapshotCheck, WithoutABundleTheWayEndsAtOnce) {
    const SnapshotCheck check = checkSnapshot(std::nullopt);
    ASSERT_EQ(check.steps.size(), 1U);
    EXPECT_EQ(check.steps[0].name, "bundle");
    EXPECT_FALSE(check.shows);
}

TEST(SnapshotCheck, WithoutADataHomeThereIsNoContainer) {
    const BundleFolder folder(kGroup);
    const ScopedEnvironment noDataHome("XDG_DATA_HOME", nullptr);
    const ScopedEnvironment noHome("HOME", "relative/home");
    const SnapshotCheck check = checkSnapshot(foundation::Bundle(folder.bundlePath()));
    EXPECT_EQ(check.steps.back().name, "container");
    EXPECT_EQ(check.steps.back().detail, "none: neither XDG_DATA_HOME nor HOME is an absolute path");
    EXPECT_FALSE(check.shows);
}

TEST(SnapshotCheck, ColumnsCountCharactersAndLinesCountNewlines) {
    EXPECT_EQ(lineAndColumn("ab\ncd", 4), std::make_pair(std::size_t{2}, std::size_t{2}));
    EXPECT_EQ(lineAndColumn("\"é€\"x", 7), std::make_pair(std::size_t{1}, std::size_t{5}));
    EXPECT_EQ(lineAndColumn("abc", 99), std::make_pair(std::size_t{1}, std::size_t{4}));
}

// Every file of the JSON conformance suite: never a crash, the check agrees with the loader, and a
// refused file gets a reason and a place inside it.
TEST(SnapshotCheck, ExplainsEveryConformanceSuiteFile) {
    const std::filesystem::path suite =
        std::filesystem::path(TESSARO_SOURCE_DIR) / "../shared/testdata/JSONTestSuite/test_parsing";
    if (!std::filesystem::is_directory(suite)) {
        GTEST_SKIP() << "no conformance suite at " << suite;
    }
    const BundleFolder folder(kGroup);
    const Scene setup{folder};
    const foundation::Bundle bundle(folder.bundlePath());
    for (const auto& item : std::filesystem::directory_iterator(suite)) {
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        setup.writeFile(bytes.str());
        const SnapshotCheck check = checkSnapshot(bundle);
        const std::string name = item.path().filename().string();
        EXPECT_FALSE(check.shows) << name;
        EXPECT_EQ(check.shows, Snapshot::load(bundle).has_value()) << name;
        ASSERT_TRUE(check.fault.has_value()) << name;
        EXPECT_FALSE(check.fault->reason.empty()) << name;
        EXPECT_LE(check.fault->offset, bytes.str().size()) << name;
        EXPECT_GE(check.fault->line, 1U) << name;
    }
}

} // namespace
} // namespace tessaro
