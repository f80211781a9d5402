// The live host as a user runs it: started in the background, stopped with a signal.
#include "platform/foundation/ISO8601.h"
#include "tests/data/SnapshotDocuments.h"
#include "tests/render/support/PngImage.h"
#include "tests/widgets/ProgramRunner.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tessaro {
namespace {

using namespace std::chrono_literals;

// A started program whose output goes to files; killed at the end if a test left it running.
class BackgroundProgram {
public:
    BackgroundProgram(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                      const std::filesystem::path& err) {
        std::vector<std::string> words = {testing::programPath()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    ~BackgroundProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }

    // The wait status once the program has ended, or nothing if it is still running after `limit`.
    std::optional<int> waitFor(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

const std::set<std::string> kImages = {"TessaroTotal-systemSmall.png", "TessaroTotal-systemMedium.png",
                                       "TessaroCategories-systemMedium.png",
                                       "TessaroSources-systemMedium.png", "TessaroSources-systemLarge.png"};

class WatchTest : public testing::ProgramFixture, public ::testing::WithParamInterface<int> {};

TEST_P(WatchTest, DrawsEveryWidgetThenStopsCleanlyOnTheSignal) {
    const std::filesystem::path folder = data.path() / "live";
    const std::filesystem::path out = data.path() / "watch-out.txt";
    BackgroundProgram program({"watch", "-o", folder.string(), "--now", "2026-10-15T09:30:00.000Z"}, out,
                              data.path() / "watch-err.txt");
    ASSERT_TRUE(program.started());

    // The first round is done when it says so.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (testing::contents(out).find("drew 5 images") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(filesIn(folder), kImages) << testing::contents(data.path() / "watch-err.txt");
    // The clock starts at the fixed instant and runs on, so the round is stamped however long the
    // program took to get there (within the wait above); the next round is the timeline's reload,
    // fifteen minutes after that stamp.
    std::smatch line;
    const std::string said = testing::contents(out);
    ASSERT_TRUE(std::regex_search(said, line, std::regex(R"((\S+): drew 5 images; next at (\S+)\n)")))
        << said;
    const auto drewAt = foundation::dateFromInternetDateTime(line[1].str());
    const auto nextAt = foundation::dateFromInternetDateTime(line[2].str());
    ASSERT_TRUE(drewAt && nextAt) << said;
    const foundation::Date fixed = *foundation::dateFromInternetDateTime("2026-10-15T09:30:00.000Z");
    EXPECT_GE(drewAt->timeIntervalSince(fixed), 0) << said;
    EXPECT_LT(drewAt->timeIntervalSince(fixed), 20) << said;
    EXPECT_NEAR(nextAt->timeIntervalSince(*drewAt), 900, 0.001) << said;

    program.signal(GetParam());
    const std::optional<int> status = program.waitFor(10s);
    ASSERT_TRUE(status) << "still running after the signal";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    // Only whole images: no temporary left behind, and each decodes at its size.
    EXPECT_EQ(filesIn(folder), kImages);
    const auto small = render::testing::readPng((folder / "TessaroTotal-systemSmall.png").string());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 340);
}

INSTANTIATE_TEST_SUITE_P(Signals, WatchTest, ::testing::Values(SIGTERM, SIGINT), [](const auto& info) {
    return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
});

// How the companion application may put new figures in place.
enum class Replacement { renamed, rewrittenInPlace };

class WatchFollowsTheFile : public testing::ProgramFixture,
                            public ::testing::WithParamInterface<Replacement> {
protected:
    std::filesystem::path file() const {
        return data.path() / "group-containers/group.tessaro.shared/widget.json";
    }

    void replaceFile(const std::string& text) const {
        if (GetParam() == Replacement::renamed) {
            data.write("group-containers/group.tessaro.shared/.widget.json.new", text);
            std::filesystem::rename(file().parent_path() / ".widget.json.new", file());
        } else {
            writeFile(text);
        }
    }
};

TEST_P(WatchFollowsTheFile, NewFiguresAreDrawnAsSoonAsTheFileChanges) {
    nlohmann::ordered_json document = testing_support::fullDocument();
    writeFile(document.dump());
    const std::filesystem::path folder = data.path() / "live";
    const std::filesystem::path out = data.path() / "watch-out.txt";
    const std::filesystem::path err = data.path() / "watch-err.txt";
    const std::filesystem::path image = folder / "TessaroCategories-systemMedium.png";
    BackgroundProgram program({"watch", "-o", folder.string(), "--scale", "1"}, out, err);
    ASSERT_TRUE(program.started());
    const auto waitUntil = [](const auto& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return testing::contents(out).find("drew 5 images") != std::string::npos; }))
        << testing::contents(err);
    const std::string before = testing::contents(image);

    // What the Categories widget shows for the new figures (it has no text that changes with time).
    document["categories"][0]["total"] = 10;
    document["total"] = 884;
    const testing::ProgramRun expected = [&] {
        writeFile(document.dump());
        const testing::ProgramRun run = this->run("render TessaroCategories medium --scale 1 -o " +
                                                  testing::quoted((data.path() / "expected.png").string()));
        writeFile(testing_support::fullDocument().dump());
        return run;
    }();
    ASSERT_EQ(expected.code, 0) << expected.err;
    const std::string wanted = testing::contents(data.path() / "expected.png");
    ASSERT_NE(wanted, before);
    // The rewrite of the old figures above may itself be seen; what counts is the figures after this.
    std::this_thread::sleep_for(700ms);

    replaceFile(document.dump());
    // Within a second; the bound is generous so that a busy machine does not fail the test.
    EXPECT_TRUE(waitUntil([&] { return testing::contents(image) == wanted; }))
        << testing::contents(out) << testing::contents(err);
    program.signal(SIGTERM);
    const std::optional<int> status = program.waitFor(10s);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, WatchFollowsTheFile,
                         ::testing::Values(Replacement::renamed, Replacement::rewrittenInPlace),
                         [](const auto& info) {
                             return std::string(info.param == Replacement::renamed ? "Renamed"
                                                                                   : "RewrittenInPlace");
                         });

} // namespace
} // namespace tessaro
