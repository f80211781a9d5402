#include "data/Snapshot.h"
#include "data/SnapshotFile.h"
#include "tests/data/SnapshotDocuments.h"
#include "tests/foundation/BundleFixture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace tessaro {
namespace {

using testing_support::BundleFolder;
using testing_support::stringEntry;

constexpr const char* kGroup = "group.test.shared";

class SnapshotLoad : public ::testing::Test {
protected:
    std::optional<Snapshot> load() const { return Snapshot::load(foundation::Bundle(folder.bundlePath())); }
    std::filesystem::path file() const { return folder.container(kGroup) / "widget.json"; }
    void writeFile(std::string_view contents) const {
        folder.write(std::filesystem::relative(file(), folder.bundlePath().parent_path()), contents);
    }

    BundleFolder folder{kGroup};
};

TEST_F(SnapshotLoad, ReadsTheFileInTheGroupContainer) {
    writeFile(testing_support::minimalDocument());
    const auto snapshot = load();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->updatedAt(), foundation::Date::fromMillisecondsSince1970(1'792'056'600'000));
    EXPECT_EQ(snapshot->budget(), std::nullopt);
}

TEST_F(SnapshotLoad, ReadsTheFileAfreshOnEveryCall) {
    writeFile(testing_support::minimalDocument());
    ASSERT_EQ(load()->total(), 0);
    nlohmann::ordered_json document = testing_support::fullDocument();
    writeFile(document.dump());
    EXPECT_EQ(load()->total(), 2597.26);
    writeFile("{");
    EXPECT_EQ(load(), std::nullopt);
    std::filesystem::remove(file());
    EXPECT_EQ(load(), std::nullopt);
}

TEST_F(SnapshotLoad, ABrokenFileGivesNoSnapshot) {
    std::string withoutFraction = testing_support::minimalDocument();
    withoutFraction.replace(withoutFraction.find(".000Z"), 5, "Z");
    nlohmann::ordered_json missingColor = testing_support::fullDocument();
    missingColor["categories"][1].erase("color");
    for (const std::string& contents :
         {std::string(), std::string(" \n"), std::string("[]"), std::string("\"widget\""), withoutFraction,
          missingColor.dump(), testing_support::minimalDocument() + std::string(1, '\0')}) {
        writeFile(contents);
        EXPECT_EQ(load(), std::nullopt) << contents;
    }
}

TEST_F(SnapshotLoad, OnlyARegularFileOfBoundedSizeIsRead) {
    std::filesystem::create_directories(file().parent_path());
    std::filesystem::create_directory(file());
    EXPECT_EQ(load(), std::nullopt) << "directory";
    std::filesystem::remove(file());

    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(load(), std::nullopt) << "FIFO";
    std::filesystem::remove(file());

    std::filesystem::create_symlink("/dev/zero", file());
    EXPECT_EQ(load(), std::nullopt) << "link to /dev/zero";
    std::filesystem::remove(file());

    // A valid document padded with whitespace: at the limit it loads, one byte more and it does not.
    const std::string document = testing_support::minimalDocument();
    writeFile(document + std::string(kMaximumSnapshotFileSize - document.size(), ' '));
    EXPECT_TRUE(load().has_value()) << "at the limit";
    writeFile(document + std::string(kMaximumSnapshotFileSize + 1 - document.size(), ' '));
    EXPECT_EQ(load(), std::nullopt) << "one byte over";
    writeFile(document + std::string(20'000'000, ' '));
    EXPECT_EQ(load(), std::nullopt) << "20 MB";

    const auto real = folder.write("elsewhere/widget.json", document);
    std::filesystem::remove(file());
    std::filesystem::create_symlink(real, file());
    EXPECT_TRUE(load().has_value()) << "link to a regular file";
}

TEST_F(SnapshotLoad, TheSettingMustBeAStringNamingAnEntitledPlainGroup) {
    writeFile(testing_support::minimalDocument());
    ASSERT_TRUE(load().has_value());
    struct Case {
        const char* name;
        std::string info;
    };
    const Case cases[] = {
        {"missing", stringEntry("CFBundleName", "TestWidgets")},
        {"a number",
         stringEntry("CFBundleName", "TestWidgets") + "<key>TessaroAppGroup</key><integer>1</integer>"},
        {"true", stringEntry("CFBundleName", "TestWidgets") + "<key>TessaroAppGroup</key><true/>"},
        {"an array", stringEntry("CFBundleName", "TestWidgets") +
                         "<key>TessaroAppGroup</key><array><string>group.test.shared</string></array>"},
        {"not entitled",
         stringEntry("CFBundleName", "TestWidgets") + stringEntry("TessaroAppGroup", "group.other")},
        {"untrimmed",
         stringEntry("CFBundleName", "TestWidgets") + stringEntry("TessaroAppGroup", " group.test.shared")},
        {"key in another case",
         stringEntry("CFBundleName", "TestWidgets") + stringEntry("tessaroAppGroup", "group.test.shared")},
    };
    for (const Case& c : cases) {
        folder.writeInfo(c.info);
        EXPECT_EQ(load(), std::nullopt) << c.name;
    }
    std::filesystem::remove(folder.bundlePath() / "Info.plist");
    EXPECT_EQ(load(), std::nullopt) << "no information dictionary";
}

// A binary Info.plist naming `group`, in which the first `marker` (a character, ASCII or UTF-16) is
// then made a NUL: the encoder itself would stop at one.
std::string binaryInfoWithNulFor(const std::string& group, const std::string& marker) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleName", plist_new_string("TestWidgets"));
    plist_dict_set_item(root, "TessaroAppGroup", plist_new_string(group.c_str()));
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    std::string bytes(data, length);
    std::free(data);
    plist_free(root);
    if (!marker.empty()) {
        const std::size_t at = bytes.find(marker);
        EXPECT_NE(at, std::string::npos);
        bytes.replace(at, marker.size(), std::string(marker.size(), '\0'));
    }
    return bytes;
}

TEST_F(SnapshotLoad, AnIdentifierHoldingANulIsRefusedNotCut) {
    writeFile(testing_support::minimalDocument());
    struct Case {
        const char* name;
        std::string info;
        bool loads;
    };
    const Case cases[] = {
        {"binary, as entitled", binaryInfoWithNulFor("group.test.shared", ""), true},
        {"binary ASCII text", binaryInfoWithNulFor("group.test.shared#evil", "#"), false},
        {"binary UTF-16 text", binaryInfoWithNulFor("group.test.shared\u00e9evil", std::string("\0\xe9", 2)),
         false},
        {"XML",
         testing_support::plistDocument(
             stringEntry("CFBundleName", "TestWidgets") +
             stringEntry("TessaroAppGroup", std::string("group.test.shared\0x", 19))),
         false},
    };
    for (const Case& c : cases) {
        folder.write("bundle/Info.plist", c.info);
        EXPECT_EQ(load().has_value(), c.loads) << c.name;
    }
}

TEST(SnapshotLoadIdentifiers, AnIdentifierThatIsNotAPlainNameNeverLeavesTheContainers) {
    for (const char* group : {"..", ".", "", "../group-containers/x", "a/b"}) {
        // Entitled and named in the dictionary, and a file waits where the path would lead.
        const BundleFolder folder(group);
        folder.write("data/widget.json", testing_support::minimalDocument());
        folder.write("data/group-containers/widget.json", testing_support::minimalDocument());
        folder.write("data/group-containers/a/b/widget.json", testing_support::minimalDocument());
        EXPECT_EQ(Snapshot::load(foundation::Bundle(folder.bundlePath())), std::nullopt) << group;
    }
}

TEST_F(SnapshotLoad, NoConformanceSuiteFileIsASnapshot) {
    const std::filesystem::path suite =
        std::filesystem::path(TESSARO_SOURCE_DIR) / "../shared/testdata/JSONTestSuite/test_parsing";
    if (!std::filesystem::is_directory(suite)) {
        GTEST_SKIP() << "no conformance suite at " << suite;
    }
    for (const auto& item : std::filesystem::directory_iterator(suite)) {
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        writeFile(bytes.str());
        EXPECT_EQ(load(), std::nullopt) << item.path().filename();
    }
}

TEST_F(SnapshotLoad, ThreadsLoadingAtOnceSeeTheSameSnapshot) {
    writeFile(testing_support::fullDocument().dump());
    const auto expected = load();
    ASSERT_TRUE(expected.has_value());
    constexpr int kThreads = 8;
    constexpr int kLoads = 25;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLoads; ++i) {
                if (load() != expected || Snapshot::preview() != Snapshot::preview()) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// The real entry: the test binary's own folder is its main bundle, with the packaged Info.plist.
TEST(SnapshotLoadMainBundle, FindsTheFileOfThePackagedGroup) {
    const testing_support::TemporaryDirectory data;
    const testing_support::ScopedEnvironment xdg("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(Snapshot::load(), std::nullopt);
    data.write("group-containers/group.tessaro.shared/widget.json", testing_support::minimalDocument());
    const auto snapshot = Snapshot::load();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->currency(), "USD");
}

} // namespace
} // namespace tessaro
