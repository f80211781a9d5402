#include "platform/swiftui/LocalizedStringKey.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace swiftui {
namespace {

TEST(LocalizedStringKey, InterpolatesItsArguments) {
    struct Case {
        const char* name;
        std::string format;
        std::vector<std::string> arguments;
        std::string expected;
    };
    for (const Case& c : {
             Case{"one argument", "On pace for %@", {"$3,097"}, "On pace for $3,097"},
             Case{"argument first", "%@ budget", {"$3,000"}, "$3,000 budget"},
             Case{"no placeholder", "ago", {}, "ago"},
             Case{"positional, reordered", "%2$@ then %1$@", {"a", "b"}, "b then a"},
             Case{"a percent sign", "100%% of %@", {"x"}, "100% of x"},
             Case{"fewer arguments than placeholders", "%@ and %@", {"x"}, "x and "},
             Case{"a positional argument out of range", "[%3$@]", {"x"}, "[]"},
             Case{"other percent forms stay", "%d and %", {"x"}, "%d and %"},
             Case{"an argument is never read as a format", "%@ %@", {"%@", "y"}, "%@ y"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolate(c.format, c.arguments), c.expected);
    }
}

TEST(LocalizedStringKey, WithoutATranslationShowsAsWritten) {
    EXPECT_EQ(LocalizedStringKey("Open Tessaro to see your spend here.").resolved(),
              "Open Tessaro to see your spend here.");
    EXPECT_EQ(LocalizedStringKey("Sample data ·").resolved(), "Sample data ·");
    EXPECT_EQ(LocalizedStringKey("").resolved(), "") << "never the catalogue's header";
}

// Writes a message catalogue in the binary form gettext reads; `messages` sorted by their ids.
void writeCatalogue(const std::filesystem::path& path,
                    const std::vector<std::pair<std::string, std::string>>& messages) {
    const auto count = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    std::vector<std::uint32_t> header{0x950412de, 0, count, originals, translations, 0, offset};
    std::vector<std::uint32_t> table;
    std::string strings;
    for (const bool translated : {false, true}) {
        for (const auto& [id, text] : messages) {
            const std::string& value = translated ? text : id;
            table.push_back(static_cast<std::uint32_t>(value.size()));
            table.push_back(offset + static_cast<std::uint32_t>(strings.size()));
            strings += value;
            strings += '\0';
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size() * 4));
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size() * 4));
    out.write(strings.data(), static_cast<std::streamsize>(strings.size()));
}

// A made-up language whose catalogue sits in "locale" beside this test program, as the widgets' do.
class Translated : public ::testing::Test {
protected:
    void SetUp() override {
        language_ = "xt" + std::to_string(::getpid());
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "locale" / language_;
        std::filesystem::create_directories(folder_ / "LC_MESSAGES");
        writeCatalogue(folder_ / "LC_MESSAGES" / "tessaro-widgets.mo",
                       {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                        {"%@ budget", "Budget : %1$@"},
                        {"On pace for %@", "Tendance : %@"},
                        {"ago", "plus tôt"}});
        previousLocale_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C.UTF-8");
        ::setenv("LANGUAGE", language_.c_str(), 1);
    }

    void TearDown() override {
        ::unsetenv("LANGUAGE");
        std::setlocale(LC_ALL, previousLocale_.c_str());
        std::filesystem::remove_all(folder_);
        std::error_code ignored; // the program's own "locale" folder stays when it holds anything else
        std::filesystem::remove(folder_.parent_path(), ignored);
    }

private:
    std::string language_;
    std::filesystem::path folder_;
    std::string previousLocale_;
};

TEST_F(Translated, TextsComeFromTheCatalogueBesideTheProgram) {
    EXPECT_EQ(LocalizedStringKey("ago").resolved(), "plus tôt");
    EXPECT_EQ(LocalizedStringKey("On pace for %@", {"$3,097"}).resolved(), "Tendance : $3,097");
    EXPECT_EQ(LocalizedStringKey("%@ budget", {"$3,000"}).resolved(), "Budget : $3,000");
    EXPECT_EQ(LocalizedStringKey("Sample data ·").resolved(), "Sample data ·")
        << "untranslated keys show as written";
}

} // namespace
} // namespace swiftui
