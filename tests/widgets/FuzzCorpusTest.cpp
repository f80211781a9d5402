// The fuzzers' seeds and every input they found, through the same road the fuzzers drive: each file is
// a named case. Files named refused-* must not decode; every other must, and must draw every widget.
#include "fuzz/WidgetPipeline.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tessaro {
namespace {

const std::filesystem::path kFuzz = std::filesystem::path(TESSARO_SOURCE_DIR) / "fuzz";

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& item : std::filesystem::directory_iterator(kFuzz / folder)) {
            if (item.is_regular_file() && item.path().filename() != "README.md") {
                files.push_back(item.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(FuzzCorpus, DecodesAsNamedAndDrawsEveryWidget) {
    std::ifstream in(GetParam(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const bool refused = GetParam().filename().string().starts_with("refused-");
    EXPECT_EQ(fuzz::runDecoder(bytes.str()), !refused);
    EXPECT_EQ(fuzz::runWidgetPipeline(bytes.str()), !refused);
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzCorpus, ::testing::ValuesIn(corpusFiles()), [](const auto& info) {
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

} // namespace
} // namespace tessaro
