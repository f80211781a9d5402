#include "platform/foundation/FileContents.h"

#include "tests/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace foundation {
namespace {

using testing_support::TemporaryDirectory;

TEST(FileContents, ReadsARegularFileWholeAndFollowsLinksToOne) {
    const TemporaryDirectory folder;
    const std::string bytes("{\"a\":\0\xff}", 8);
    const auto file = folder.write("data.json", bytes);
    EXPECT_EQ(contentsOfFile(file), bytes);
    EXPECT_EQ(contentsOfFile(folder.write("empty", "")), "");

    std::filesystem::create_symlink(file, folder.path() / "link.json");
    EXPECT_EQ(contentsOfFile(folder.path() / "link.json"), bytes);
}

TEST(FileContents, AnythingButARegularFileIsUnreadable) {
    const TemporaryDirectory folder;
    std::filesystem::create_directory(folder.path() / "dir");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero");
    std::filesystem::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");

    for (const char* name : {"dir", "fifo", "zero", "dangling", "missing"}) {
        EXPECT_EQ(contentsOfFile(folder.path() / name), std::nullopt) << name;
    }
    EXPECT_EQ(contentsOfFile("/dev/null"), std::nullopt);
}

TEST(FileContents, SizeLimitIsInclusive) {
    const TemporaryDirectory folder;
    const auto file = folder.write("ten", "0123456789");
    EXPECT_EQ(contentsOfFile(file, 10), "0123456789");
    EXPECT_EQ(contentsOfFile(file, 9), std::nullopt);
}

TEST(FileContents, AFileOverSixteenMebibytesIsRefused) {
    const TemporaryDirectory folder;
    const auto file = folder.write("big", std::string(kMaximumFileSize + 1, ' '));
    EXPECT_EQ(contentsOfFile(file), std::nullopt);
    std::filesystem::resize_file(file, kMaximumFileSize);
    EXPECT_EQ(contentsOfFile(file)->size(), kMaximumFileSize);
}

TEST(FileContents, AnUnreadableFileIsRefused) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const TemporaryDirectory folder;
    const auto file = folder.write("secret", "x");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_EQ(contentsOfFile(file), std::nullopt);
}

} // namespace
} // namespace foundation
