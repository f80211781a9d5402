#pragma once

// The program as a user runs it: the built executable beside its packaged Info.plist, with a data home
// of the test's own and the C locale.

#include "tests/foundation/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>

namespace tessaro::testing {

struct ProgramRun {
    int code;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string programPath() {
    return std::string(TESSARO_BIN_DIR) + "/tessaro-widgets";
}

// A clock fixed for every run, so the sample's update time and every footer are the same each time.
constexpr const char* kNow = "--now 2026-10-15T09:30:00.000Z";

class ProgramFixture : public ::testing::Test {
protected:
    // Runs the program with `arguments` (shell words, quoted by the caller where needed).
    ProgramRun run(const std::string& arguments) const {
        const std::filesystem::path out = data.path() / "out.txt";
        const std::filesystem::path err = data.path() / "err.txt";
        const std::string command = quoted(programPath()) + " " + arguments + " >" + quoted(out.string()) +
                                    " 2>" + quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
    }

    nlohmann::ordered_json runJson(const std::string& arguments) const {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.code, 0) << arguments << "\n" << result.err;
        return nlohmann::ordered_json::parse(result.out, nullptr, false);
    }

    // Places the shared file where the program looks for it.
    void writeFile(std::string_view text) const {
        data.write("group-containers/group.tessaro.shared/widget.json", text);
    }

    testing_support::TemporaryDirectory data;
    testing_support::ScopedEnvironment xdg{"XDG_DATA_HOME", data.path().c_str()};
    testing_support::ScopedEnvironment locale{"LC_ALL", "C"};
};

} // namespace tessaro::testing
