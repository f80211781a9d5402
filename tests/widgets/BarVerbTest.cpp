// `bar` as a status bar runs it: the program with a data home of the test's own, under real locales,
// its output parsed as the bar parses it.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/ChildProcess.h"
#include "tests/widgets/ProgramRunner.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

using nlohmann::ordered_json;
using testing::contents;
using testing::programPath;
using testing::quoted;

// Generous: how long a busy machine may take to print a line. Nothing is measured against it.
constexpr auto kPatience = std::chrono::seconds(20);

// Two hours after the file's own update: current, whatever the figures.
constexpr const char* kNow = "2026-10-15T11:30:00.000Z";

std::string withFigures(const std::function<void(ordered_json&)>& change) {
    ordered_json file = testing_support::fullDocument();
    change(file);
    return file.dump();
}

// The full document: $2,597.26 of a $3,500 budget, on pace for $3,097.
std::string budgetFile() {
    return withFigures([](ordered_json&) {});
}

// On pace past the budget, with names that are markup to Pango.
std::string overBudgetFile() {
    return withFigures([](ordered_json& file) {
        file["budget"] = 3000;
        file["categories"][0]["name"] = "R&D <lab>";
        file["sources"][1]["name"] = "\"Bob's\" VPS";
    });
}

std::string sampleFile() {
    return withFigures([](ordered_json& file) {
        file["sample"] = true;
        file["budget"] = nullptr;
    });
}

// Last updated 2 days and 2 hours before kNow.
std::string staleFile() {
    return withFigures([](ordered_json& file) { file["updatedAt"] = "2026-10-13T09:30:00.000Z"; });
}

std::string refusedFile() {
    return withFigures([](ordered_json& file) { file["updatedAt"] = "2026-10-15T09:30:00Z"; });
}

struct Language {
    const char* name;
    const char* locale; // LC_ALL for the run: a real locale, as a desktop session sets one
};

constexpr Language kEnglish{"en", "en_US.UTF-8"};
constexpr Language kArabic{"ar", "ar_EG.UTF-8"};

struct Expected {
    ordered_json classes;
    std::string text;
    std::vector<std::string> tooltip; // Pango markup, a line each
    std::optional<int> percentage;
};

struct BarCase {
    const char* name;
    Language language;
    std::optional<std::string> file; // none: no widget.json at all
    Expected expected;
};

// The Arabic catalogue isolates amounts (U+2066 … U+2069) so the dollar sign stays before the digits.
std::string isolated(const std::string& amount) {
    return "\u2066" + amount + "\u2069";
}

const std::string kEmptyEn = "Open Tessaro to see your spend here.";
const std::string kEmptyAr = "افتح Tessaro لترى إنفاقك هنا.";

const std::vector<std::string> kBudgetTooltipEn{
    "<b>Spent in October: $2,597.26</b>",
    "On pace for $3,097",
    "74% of the $3,500 budget",
    "<b>By category</b>",
    "AI models: $1,576",
    "Cloud: $874",
    "<b>Top sources</b>",
    "Anthropic: $999",
    "AWS · production: $799",
};

std::vector<std::string> budgetTooltipAr(const std::string& share, const std::string& budget) {
    return {
        "<b>الإنفاق في أكتوبر: " + isolated("$2,597.26") + "</b>",
        "المتوقع: " + isolated("$3,097"),
        isolated(share) + " من ميزانية " + isolated(budget),
        "<b>حسب الفئة</b>",
        "AI models: $1,576",
        "Cloud: $874",
        "<b>أهم المصادر</b>",
        "Anthropic: $999",
        "AWS · production: $799",
    };
}

std::vector<std::string> with(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    lines[at] = line;
    return lines;
}

std::vector<std::string> without(std::vector<std::string> lines, std::size_t at) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    return lines;
}

std::vector<std::string> plus(std::vector<std::string> lines, const std::string& line) {
    lines.push_back(line);
    return lines;
}

const std::vector<BarCase> kCases{
    {"BudgetEn", kEnglish, budgetFile(), {"on-pace", "$2,597", kBudgetTooltipEn, 74}},
    {"OverBudgetEn",
     kEnglish,
     overBudgetFile(),
     {"over-budget", "$2,597",
      with(with(with(kBudgetTooltipEn, 2, "87% of the $3,000 budget"), 4, "R&amp;D &lt;lab&gt;: $1,576"), 8,
           "&quot;Bob&apos;s&quot; VPS: $799"),
      87}},
    {"SampleEn",
     kEnglish,
     sampleFile(),
     {{"on-pace", "sample"}, "$2,597", plus(without(kBudgetTooltipEn, 2), "Sample data"), std::nullopt}},
    {"StaleEn",
     kEnglish,
     staleFile(),
     {{"on-pace", "stale"}, "$2,597", plus(kBudgetTooltipEn, "Not updated for more than a day"), 74}},
    {"NoFileEn", kEnglish, std::nullopt, {"empty", kEmptyEn, {kEmptyEn}, std::nullopt}},
    {"RefusedEn", kEnglish, refusedFile(), {"empty", kEmptyEn, {kEmptyEn}, std::nullopt}},
    {"BudgetAr", kArabic, budgetFile(), {"on-pace", "$2,597", budgetTooltipAr("74%", "$3,500"), 74}},
    {"OverBudgetAr",
     kArabic,
     overBudgetFile(),
     {"over-budget", "$2,597",
      with(with(budgetTooltipAr("87%", "$3,000"), 4, "R&amp;D &lt;lab&gt;: $1,576"), 8,
           "&quot;Bob&apos;s&quot; VPS: $799"),
      87}},
    {"SampleAr",
     kArabic,
     sampleFile(),
     {{"on-pace", "sample"},
      "$2,597",
      plus(without(budgetTooltipAr("", ""), 2), "بيانات تجريبية"),
      std::nullopt}},
    {"StaleAr",
     kArabic,
     staleFile(),
     {{"on-pace", "stale"}, "$2,597", plus(budgetTooltipAr("74%", "$3,500"), "لم تُحدَّث منذ أكثر من يوم"), 74}},
    {"NoFileAr", kArabic, std::nullopt, {"empty", kEmptyAr, {kEmptyAr}, std::nullopt}},
    {"RefusedAr", kArabic, refusedFile(), {"empty", kEmptyAr, {kEmptyAr}, std::nullopt}},
};

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += (joined.empty() ? "" : "\n") + line;
    }
    return joined;
}

class BarTest : public testing::ProgramFixture {
protected:
    testing::ProgramRun runIn(const Language& language, const std::string& arguments) const {
        return run(arguments + " --now " + kNow, language.locale);
    }

    // The program in `locale` (LC_ALL), with no catalogue preference of the test's own.
    testing::ProgramRun run(const std::string& arguments, const char* locale) const {
        const std::filesystem::path out = data.path() / "out.txt";
        const std::filesystem::path err = data.path() / "err.txt";
        const std::string command = "LANGUAGE= LC_ALL=" + std::string(locale) + " " + quoted(programPath()) +
                                    " " + arguments + " >" + quoted(out.string()) + " 2>" +
                                    quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
    }
};

class BarCases : public BarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarCases, WaybarLineHoldsTheExactTexts) {
    const BarCase& c = GetParam();
    if (c.file) {
        writeFile(*c.file);
    }
    const testing::ProgramRun result = runIn(c.language, "bar");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line: " << result.out;
    const ordered_json line = ordered_json::parse(result.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << result.out;
    EXPECT_EQ(line["class"], c.expected.classes);
    EXPECT_EQ(line["text"], c.expected.text);
    EXPECT_EQ(line["tooltip"], joinedLines(c.expected.tooltip));
    if (c.expected.percentage) {
        EXPECT_EQ(line["percentage"], *c.expected.percentage);
    } else {
        EXPECT_FALSE(line.contains("percentage")) << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BarCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BarCase>& info) { return info.param.name; });

struct FormatCase {
    const char* name;
    std::string file;
    std::string arguments;
    std::string output;
};

const std::vector<FormatCase> kFormats{
    {"I3blocksLines", budgetFile(), "bar --format i3blocks",
     "$2,597 · On pace for $3,097\n$2,597\n#c9f27a\n"},
    {"I3blocksOverBudgetColour", overBudgetFile(), "bar --format i3blocks",
     "$2,597 · On pace for $3,097\n$2,597\n#e8622a\n"},
    {"I3blocksStaleIsMuted", staleFile(), "bar --format=i3blocks",
     "$2,597 · On pace for $3,097\n$2,597\n#8d8a84\n"},
    {"I3blocksEmpty", refusedFile(), "bar --format i3blocks", kEmptyEn + "\nTessaro\n#8d8a84\n"},
    {"PlainLine", budgetFile(), "bar --format plain", "$2,597 · On pace for $3,097\n"},
    {"PlainEmpty", refusedFile(), "bar --format PLAIN", kEmptyEn + "\n"},
};

class BarFormats : public BarTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BarFormats, PrintTheSameFactsInTheirForm) {
    writeFile(GetParam().file);
    const testing::ProgramRun result = runIn(kEnglish, GetParam().arguments);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Bars, BarFormats, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(BarTest, UnknownFormatIsAUsageError) {
    const testing::ProgramRun result = runIn(kEnglish, "bar --format conky");
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("waybar"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

// A running `bar --follow`, its lines read from the file it prints into.
class Follower {
public:
    Follower(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
        : output_(folder / "follow.out"),
          process_(command(arguments),
                   {{{"LC_ALL", "C"}}, std::nullopt, output_.string(), (folder / "follow.err").string()}) {}

    // Waits until the program has printed `count` lines in all; all of them, or fewer on timeout.
    std::vector<std::string> lines(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::vector<std::string> found;
        while (true) {
            found.clear();
            std::istringstream text(contents(output_));
            for (std::string line; std::getline(text, line);) {
                found.push_back(line);
            }
            if (found.size() >= count || std::chrono::steady_clock::now() > deadline) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    desktop_testing::ChildProcess& process() { return process_; }

private:
    static std::vector<std::string> command(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), programPath());
        return arguments;
    }

    std::filesystem::path output_;
    desktop_testing::ChildProcess process_;
};

ordered_json parsed(const std::string& line) {
    return ordered_json::parse(line, nullptr, false);
}

TEST_F(BarTest, FollowPrintsALineOnlyWhenTheBarChanges) {
    const testing_support::TemporaryDirectory scratch;
    Follower follower(scratch.path(), {"bar", "--follow", "--now", kNow});
    // No container yet: the empty state, and the program goes on waiting for one.
    ASSERT_EQ(follower.lines(1).size(), 1U);
    EXPECT_EQ(parsed(follower.lines(1)[0])["class"], "empty");

    const std::filesystem::path input = scratch.path() / "budget.json";
    std::ofstream(input) << budgetFile();
    ASSERT_EQ(run("publish " + quoted(input.string()), "C").code, 0);
    ASSERT_EQ(follower.lines(2).size(), 2U);
    EXPECT_EQ(parsed(follower.lines(2)[1])["text"], "$2,597");

    // The same figures published again change nothing the bar shows: no line. Then new figures: the very
    // next line is theirs.
    ASSERT_EQ(run("publish " + quoted(input.string()), "C").code, 0);
    std::ofstream(input, std::ios::trunc) << overBudgetFile();
    ASSERT_EQ(run("publish " + quoted(input.string()), "C").code, 0);
    ASSERT_EQ(follower.lines(3).size(), 3U);
    EXPECT_EQ(parsed(follower.lines(3)[2])["class"], "over-budget");

    // A refused file shows the empty state, never part of what was there.
    writeFile(refusedFile());
    ASSERT_EQ(follower.lines(4).size(), 4U);
    EXPECT_EQ(parsed(follower.lines(4)[3])["class"], "empty");

    follower.process().signal(SIGTERM);
    EXPECT_EQ(follower.process().wait(kPatience), 0);
    EXPECT_EQ(follower.lines(4).size(), 4U) << "nothing more, not even a farewell";
}

TEST_F(BarTest, FollowTurnsStaleWithTimeAlone) {
    // Eight seconds before the figures are a day old; the clock runs on from there.
    writeFile(withFigures([](ordered_json& file) { file["updatedAt"] = "2026-10-14T11:30:08.000Z"; }));
    const testing_support::TemporaryDirectory scratch;
    Follower follower(scratch.path(), {"bar", "--follow", "--format", "i3blocks", "--now", kNow});
    const std::vector<std::string> lines = follower.lines(2);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(parsed(lines[0]), (ordered_json{{"full_text", "$2,597 · On pace for $3,097"},
                                              {"short_text", "$2,597"},
                                              {"color", "#c9f27a"}}));
    EXPECT_EQ(parsed(lines[1])["color"], "#8d8a84");
}

} // namespace
} // namespace tessaro
