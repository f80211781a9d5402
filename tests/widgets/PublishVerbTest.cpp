// `publish` as a companion's script runs it: refusals as `check` words them, the file replaced whole
// under racing writers and readers, and a read-only or full file system that leaves the old file.
#include "data/SnapshotDecoder.h"
#include "platform/foundation/ISO8601.h"
#include "tests/data/SnapshotDocuments.h"
#include "tests/widgets/ProgramRunner.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using testing::contents;
using testing::ProgramRun;
using testing::quoted;

std::string document(double total) {
    ordered_json file = testing_support::fullDocument();
    file["total"] = total;
    return file.dump(2);
}

// The files in a folder, by name.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class PublishTest : public testing::ProgramFixture {
protected:
    fs::path container() const { return data.path() / "group-containers/group.tessaro.shared"; }
    fs::path file() const { return container() / "widget.json"; }

    // A text to publish, as a file of its own outside the container.
    fs::path input(const std::string& name, std::string_view text) const {
        return data.write("input/" + name, text);
    }

    ProgramRun publish(const fs::path& from) const { return run("publish " + quoted(from.string())); }

    // What `check` says of `text` in the container, on its contents line.
    std::string checkReason(std::string_view text) const {
        const testing_support::TemporaryDirectory other;
        other.write("group-containers/group.tessaro.shared/widget.json", text);
        const ProgramRun check = run("check", other.path().string());
        const std::string marker = "contents: ";
        const auto at = check.out.find(marker);
        if (at == std::string::npos) {
            return "(check gave no contents line: " + check.out + ")";
        }
        return check.out.substr(at + marker.size(), check.out.find('\n', at) - at - marker.size());
    }

    ProgramRun run(const std::string& arguments, const std::string& dataHome = "") const {
        if (dataHome.empty()) {
            return ProgramFixture::run(arguments);
        }
        const testing_support::ScopedEnvironment elsewhere("XDG_DATA_HOME", dataHome.c_str());
        return ProgramFixture::run(arguments);
    }

    // No session bus to ask: the request to reload is a no-op, as on a machine without a desktop.
    testing_support::ScopedEnvironment noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    testing_support::ScopedEnvironment noRuntime{"XDG_RUNTIME_DIR", nullptr};
};

TEST_F(PublishTest, AcceptedTextIsPublishedByteForByteAndTheUsersOnly) {
    // Its own spacing, an unknown key and a byte-order mark: what readers read is exactly what was given.
    const std::string text = "\xEF\xBB\xBF{ \"note\": [1, {\"x\": null}],\n" + document(1234.5).substr(1);
    const ProgramRun result = publish(input("month.json", text));
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(contents(file()), text);
    EXPECT_EQ(result.out, "published: " + file().string() + ", " + std::to_string(text.size()) +
                              " bytes\nreload: no session bus; widgets read the file when they start\n");
    EXPECT_EQ(result.err, "");
    // The container was missing: made as the platform makes it.
    EXPECT_EQ(fs::status(container()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(listing(container()), std::set<std::string>{"widget.json"});
    EXPECT_EQ(run("check").code, 0);
}

TEST_F(PublishTest, StandardInputIsTheDefault) {
    const fs::path from = input("month.json", document(42));
    for (const std::string& arguments :
         {"publish - < " + quoted(from.string()), "publish < " + quoted(from.string())}) {
        fs::remove(file());
        const ProgramRun result = run(arguments);
        ASSERT_EQ(result.code, 0) << arguments << "\n" << result.err;
        EXPECT_EQ(contents(file()), document(42)) << arguments;
    }
}

struct Refusal {
    const char* name;
    std::string text;
};

std::string broken(const std::function<void(ordered_json&)>& change) {
    ordered_json file = testing_support::fullDocument();
    change(file);
    return file.dump(2);
}

const std::vector<Refusal> kRefusals{
    {"Empty", ""},
    {"NotJson", "{\"updatedAt\": "},
    {"TopLevelArray", "[]"},
    {"MissingKey", broken([](ordered_json& f) { f.erase("prevMonthTotal"); })},
    {"NumberAsString", broken([](ordered_json& f) { f["total"] = "874"; })},
    {"DateWithoutFraction", broken([](ordered_json& f) { f["updatedAt"] = "2026-10-15T09:30:00Z"; })},
    {"SampleAsNumber", broken([](ordered_json& f) { f["sample"] = 1; })},
    {"CategoryWithoutColour", broken([](ordered_json& f) { f["categories"][1].erase("color"); })},
    {"SourceTotalNull", broken([](ordered_json& f) { f["sources"][0]["total"] = nullptr; })},
    {"TrailingText", testing_support::minimalDocument() + " x"},
    {"KeyTwice", "{\"total\": 1, " + testing_support::minimalDocument().substr(1)},
    {"NumberBeyondDouble", "{\"extra\": 1e400, " + testing_support::minimalDocument().substr(1)},
    {"NulByte", std::string("{\"currency\": \"US\0D\"}", 20)},
    {"InvalidUtf8", "{\"x\": \"\xC3\x28\", " + testing_support::minimalDocument().substr(1)},
};

class PublishRefusals : public PublishTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PublishRefusals, SayCheckReasonAndLeaveTheFileAsItWas) {
    const std::string old = document(100);
    data.write("group-containers/group.tessaro.shared/widget.json", old);
    const fs::path from = input("bad.json", GetParam().text);
    const std::string reason = checkReason(GetParam().text);
    const ProgramRun result = publish(from);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "not published: " + from.string() + ": " + reason + "\n");
    EXPECT_NE(reason.find(", line "), std::string::npos) << reason;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(contents(file()), old);
    EXPECT_EQ(listing(container()), std::set<std::string>{"widget.json"});
}

INSTANTIATE_TEST_SUITE_P(Check, PublishRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(PublishTest, TextLargerThanTheWidgetsReadIsRefused) {
    const std::string old = document(100);
    data.write("group-containers/group.tessaro.shared/widget.json", old);
    ordered_json large = testing_support::fullDocument();
    large["padding"] = std::string(300 * 1024, 'x');
    const ProgramRun result = publish(input("large.json", large.dump()));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("too large: more than 262144 bytes"), std::string::npos) << result.err;
    EXPECT_EQ(contents(file()), old);
}

TEST_F(PublishTest, RacingPublishersLeaveOneWholeFileForEveryRead) {
    const std::vector<std::string> texts{document(111.11), document(2222.22) + std::string(3000, ' '),
                                         document(33333.33)};
    ASSERT_EQ(publish(input("0.json", texts[0])).code, 0);
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::vector<std::string> strays;
    std::thread reader([&] {
        const DateReader readDate = [](std::string_view text) {
            return foundation::dateFromInternetDateTime(text);
        };
        while (writing) {
            std::ifstream in(file(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string read = bytes.str();
            const bool known = std::find(texts.begin(), texts.end(), read) != texts.end();
            if (!known || std::holds_alternative<DecodingError>(decodeSnapshot(read, readDate))) {
                strays.push_back(read);
            }
            ++reads;
        }
    });
    std::vector<std::thread> publishers;
    std::atomic<int> failures{0};
    for (std::size_t which = 1; which < texts.size(); ++which) {
        const fs::path from = input(std::to_string(which) + ".json", texts[which]);
        publishers.emplace_back([&, from] {
            for (int round = 0; round < 15; ++round) {
                failures += publish(from).code == 0 ? 0 : 1;
            }
        });
    }
    for (std::thread& publisher : publishers) {
        publisher.join();
    }
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(strays.empty()) << strays.size() << " reads were not one published file, the first:\n"
                                << strays.front();
    EXPECT_TRUE(contents(file()) == texts[1] || contents(file()) == texts[2]);
    EXPECT_EQ(listing(container()), std::set<std::string>{"widget.json"}) << "no temporary is left";
}

// A small file system of its own mounted over the container for the test's life (the test runs as root).
class Mount {
public:
    Mount(const fs::path& at, const std::string& options) : at_(at) {
        fs::create_directories(at);
        const std::string command = "mount -t tmpfs -o " + options + " tessaro-test " + quoted(at.string());
        mounted_ = std::system(command.c_str()) == 0;
    }
    ~Mount() {
        if (mounted_) {
            std::system(("umount " + quoted(at_.string())).c_str());
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool mounted() const { return mounted_; }
    bool readOnly() const {
        return std::system(("mount -o remount,ro " + quoted(at_.string())).c_str()) == 0;
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(PublishTest, ReadOnlyContainerLeavesTheOldFile) {
    const Mount mount(container(), "size=1m,mode=0700");
    ASSERT_TRUE(mount.mounted()) << "cannot mount a tmpfs (the test needs root)";
    const std::string old = document(100);
    data.write("group-containers/group.tessaro.shared/widget.json", old);
    ASSERT_TRUE(mount.readOnly());
    const ProgramRun result = publish(input("new.json", document(200)));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "not published: cannot write in " + container().string() +
                              ": Read-only file system; " + file().string() + " is as it was\n");
    EXPECT_EQ(contents(file()), old);
}

TEST_F(PublishTest, FullFileSystemLeavesTheOldFileAndNoTemporary) {
    const Mount mount(container(), "size=64k,mode=0700");
    ASSERT_TRUE(mount.mounted()) << "cannot mount a tmpfs (the test needs root)";
    const std::string old = document(100);
    data.write("group-containers/group.tessaro.shared/widget.json", old);
    {
        // Every block taken.
        std::ofstream filler(container() / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) {
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
            filler.flush();
        }
    }
    ordered_json larger = testing_support::fullDocument();
    larger["padding"] = std::string(20000, 'x');
    const ProgramRun result = publish(input("new.json", larger.dump()));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("No space left on device; " + file().string() + " is as it was\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(contents(file()), old);
    EXPECT_EQ(listing(container()), (std::set<std::string>{"filler", "widget.json"}));
}

TEST_F(PublishTest, NoContainerSaysWhy) {
    const testing_support::ScopedEnvironment noDataHome("XDG_DATA_HOME", nullptr);
    const testing_support::ScopedEnvironment noHome("HOME", nullptr);
    const ProgramRun result = publish(input("month.json", document(1)));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err,
              "not published: no group container: container: none: neither XDG_DATA_HOME nor HOME is an "
              "absolute path\n");
}

} // namespace
} // namespace tessaro
