#include "data/SnapshotFile.h"

#include "tests/data/SnapshotDocuments.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tessaro {
namespace {

// How a companion application may put new figures into the file it keeps, each in one write call. (A
// writer that pauses between several calls leaves a file that is a mix for that while: no reader can
// tell it from a whole one. Writing a new file and renaming it over the old is the sound way.)
enum class Writing {
    inPlace,           // opened without truncating
    truncateThenWrite, // opened truncated
};

struct WritingCase {
    const char* name;
    Writing writing;
    int rewrites; // a truncated file's blocks are allocated again on close, so each costs more
};

// Two documents of the same length (so the size cannot tell them apart) whose every figure differs,
// long enough to span several pages.
std::string documentOf(const char* amount) {
    nlohmann::ordered_json document = testing_support::fullDocument();
    document["total"] = std::stod(amount);
    document["series"] = nlohmann::ordered_json::array();
    for (int i = 0; i < 3000; ++i) {
        document["series"].push_back(std::stod(amount));
    }
    return document.dump();
}

void rewrite(const std::filesystem::path& path, const std::string& bytes, Writing writing) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (writing == Writing::truncateThenWrite ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

class SnapshotFileWhileWritten : public ::testing::TestWithParam<WritingCase> {};

// The reader sees the old figures, the new ones, or no file; never a mix of the two. Once the writer
// is done, the next read has the last figures written.
TEST_P(SnapshotFileWhileWritten, NeverReadsAMixOfTwoVersions) {
    const testing_support::TemporaryDirectory folder;
    const std::string versions[] = {documentOf("1111.125"), documentOf("2222.375")};
    ASSERT_EQ(versions[0].size(), versions[1].size());
    const std::filesystem::path path = folder.write("widget.json", versions[0]);

    const int rewrites = GetParam().rewrites;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 1; i <= rewrites; ++i) {
            rewrite(path, versions[i % 2], GetParam().writing);
        }
        done = true;
    });
    int mixed = 0;
    while (!done) {
        if (const std::optional<std::string> read = readSnapshotFile(path)) {
            const bool whole = *read == versions[0] || *read == versions[1];
            // A file just truncated is empty: the widgets treat it as no snapshot.
            if (!whole && !read->empty()) {
                ++mixed;
            }
        }
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(readSnapshotFile(path), versions[rewrites % 2]);
}

INSTANTIATE_TEST_SUITE_P(Writers, SnapshotFileWhileWritten,
                         ::testing::Values(WritingCase{"inPlace", Writing::inPlace, 3000},
                                           WritingCase{"truncateThenWrite", Writing::truncateThenWrite, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotFile, AFileReplacedByRenamingIsReadWhole) {
    const testing_support::TemporaryDirectory folder;
    const std::string document = testing_support::minimalDocument();
    const std::filesystem::path path = folder.write("widget.json", document);
    const std::filesystem::path next = folder.write("widget.json.new", document + " ");
    std::filesystem::rename(next, path);
    EXPECT_EQ(readSnapshotFile(path), document + " ");
}

} // namespace
} // namespace tessaro
