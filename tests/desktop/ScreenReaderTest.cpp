// What a screen reader finds in the desktop host, read over the real accessibility bus: the host runs
// on Xvfb with GTK's bridge on, the session bus starts the accessibility bus on demand, and a pyatspi
// script (read-accessibles.py, run by the system's Python, where Debian's pyatspi is) lists the host's
// accessible objects as a screen reader sees them.
#include "tests/data/SnapshotDocuments.h"
#include "tests/desktop/DisplaySession.h"
#include "tests/desktop/ScreenTesting.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace tessaro::desktop_testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Longer than the other screen tests' patience: the host and the accessibility bus both start here.
// Nothing is measured against it.
constexpr std::chrono::seconds kBusPatience{40};

// Widgets one under another at the primary monitor's left edge, 360 points apart.
std::string column(const std::vector<std::pair<std::string, std::string>>& widgets) {
    std::vector<Placed> list;
    int y = 20;
    for (const auto& [kind, family] : widgets) {
        list.push_back({kind, family, "", 20, y});
        y += 360;
    }
    return placements(list);
}

bool has(const json& accessible, const std::string& state) {
    const auto& states = accessible["states"];
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The host with accessibility on, and what a screen reader reads of it.
class ReadableHost {
public:
    ReadableHost() : session(Display::x11, 1) {}

    void start(const std::map<std::string, std::string>& environment, std::vector<std::string> arguments) {
        // Not hostOptions(): the toolkit's accessibility bridge must stay on.
        ChildProcess::Options options =
            session.readableOptions((session.home() / "host.out").string(), hostLogFile(session).string());
        for (const auto& [name, value] : environment) {
            options.environment[name] = value;
        }
        host = startDesktopHost(std::move(arguments), options);
    }

    // The host's accessible objects, once `wanted` holds of them or patience runs out (then the last
    // list read, empty when the host never appeared on the bus).
    json readUntil(const std::function<bool(const json&)>& wanted) {
        json last = json::array();
        waitUntil(
            [&] {
                const DisplaySession::Output output =
                    session.capture({"/usr/bin/python3",
                                     std::string(TESSARO_SOURCE_DIR) + "/tests/desktop/read-accessibles.py",
                                     std::to_string(host->pid())});
                if (output.code != 0) {
                    return false;
                }
                last = json::parse(output.text, nullptr, false);
                return !last.is_discarded() && wanted(last);
            },
            kBusPatience);
        return last;
    }

    // The panels the widget windows are, by name.
    static std::map<std::string, json> panels(const json& accessibles) {
        std::map<std::string, json> found;
        for (const json& accessible : accessibles) {
            if (accessible["role"] == "panel" && accessible["depth"] == 1) {
                found[accessible["name"].get<std::string>()] = accessible;
            }
        }
        return found;
    }

    DisplaySession session;
    std::unique_ptr<ChildProcess> host;
};

struct Expected {
    std::string name;
    std::string description;
};

struct WidgetCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> file; // widget.json, or none
    std::vector<Expected> panels;    // in placement order: Total small, Categories medium, Sources large
};

void PrintTo(const WidgetCase& c, std::ostream* out) {
    *out << c.name;
}

// The eyebrows are upper-cased by the widgets themselves, and read as they are shown.
std::vector<WidgetCase> widgetCases() {
    const std::string file = testing_support::fullDocument().dump();
    const std::string empty = "TESSARO, Open Tessaro to see your spend here.";
    return {
        {"figures in English",
         {{"LC_ALL", "C.UTF-8"}},
         file,
         {{"Monthly total", "SPENT IN OCTOBER, $2,597, On pace for $3,097"},
          {"By category", "BY CATEGORY \u00b7 OCTOBER, $2,597, AI models, $1,576, Cloud, $874"},
          {"Top sources", "TOP SOURCES \u00b7 OCTOBER, $2,597, Anthropic, $999, AWS \u00b7 production, $799, "
                          "1 hr, 4 min ago"}}},
        {"no file: the empty state",
         {{"LC_ALL", "C.UTF-8"}},
         std::nullopt,
         {{"Monthly total", empty}, {"By category", empty}, {"Top sources", empty}}},
        {"figures in Hebrew, right to left",
         {{"LC_ALL", "he_IL.UTF-8"}},
         file,
         // Read in the order of the texts, not of the mirrored frames: the elapsed time, then its word.
         {{"סה״כ חודשי", "SPENT IN אוקטובר, $2,597, תחזית: $3,097"},
          {"לפי קטגוריה", "BY CATEGORY · אוקטובר, $2,597, AI models, $1,576, Cloud, $874"},
          {"מקורות מובילים", "TOP SOURCES · אוקטובר, $2,597, Anthropic, $999, AWS · production, $799, "
                             "שעה, 4 דק׳ קודם"}}},
        {"figures in German",
         {{"LC_ALL", "de_DE.UTF-8"}},
         file,
         {{"Monatssumme", "SPENT IN OKTOBER, $2,597, Prognose: $3,097"},
          {"Nach Kategorie", "BY CATEGORY \u00b7 OKTOBER, $2,597, AI models, $1,576, Cloud, $874"},
          {"Top-Quellen", "TOP SOURCES \u00b7 OKTOBER, $2,597, Anthropic, $999, AWS \u00b7 production, $799, "
                          "1 Std., 4 Min. her"}}},
    };
}

class ScreenReader : public ::testing::TestWithParam<WidgetCase> {};

// Each widget window is one read-only panel named after the widget, its texts in reading order as
// its description; the description follows a new file.
TEST_P(ScreenReader, WidgetWindowsReadTheirEntry) {
    const WidgetCase& c = GetParam();
    ReadableHost reader;
    ASSERT_EQ(reader.session.problem(), "");
    reader.session.write(reader.session.placementsFile(), column({{"TessaroTotal", "systemSmall"},
                                                                  {"TessaroCategories", "systemMedium"},
                                                                  {"TessaroSources", "systemLarge"}}));
    if (c.file) {
        reader.session.write(reader.session.containerFile(), *c.file);
    }
    reader.start(c.environment, {"--now", kNow});

    const auto allDescribed = [&](const json& accessibles) {
        const auto panels = ReadableHost::panels(accessibles);
        return std::ranges::all_of(c.panels, [&](const Expected& expected) {
            const auto found = panels.find(expected.name);
            return found != panels.end() && found->second["description"] == expected.description;
        });
    };
    const json accessibles = reader.readUntil(allDescribed);
    ASSERT_FALSE(accessibles.empty()) << "the host never appeared on the accessibility bus";
    const auto panels = ReadableHost::panels(accessibles);
    EXPECT_EQ(panels.size(), c.panels.size()) << accessibles.dump(1);
    for (const Expected& expected : c.panels) {
        const auto found = panels.find(expected.name);
        ASSERT_NE(found, panels.end()) << "no panel named " << expected.name << ": " << accessibles.dump(1);
        EXPECT_EQ(found->second["description"], expected.description) << expected.name;
        EXPECT_TRUE(has(found->second, "read-only")) << found->second.dump();
        EXPECT_FALSE(has(found->second, "focusable")) << found->second.dump();
    }

    if (c.file) {
        // The companion writes new figures: the total's description follows them.
        nlohmann::ordered_json changed = testing_support::fullDocument();
        changed["total"] = 3105;
        changed["categories"][0]["total"] = 3105 - 874;
        reader.session.replace(reader.session.containerFile(), changed.dump());
        const std::string before = panels.at(c.panels[0].name)["description"];
        const json after = reader.readUntil([&](const json& read) {
            const auto now = ReadableHost::panels(read);
            const auto total = now.find(c.panels[0].name);
            return total != now.end() &&
                   total->second["description"].get<std::string>().find("$3,105") != std::string::npos;
        });
        const auto afterPanels = ReadableHost::panels(after);
        const auto total = afterPanels.find(c.panels[0].name);
        ASSERT_NE(total, afterPanels.end());
        EXPECT_NE(total->second["description"].get<std::string>().find("$3,105"), std::string::npos)
            << "still: " << total->second["description"] << " (was " << before << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenReader, ::testing::ValuesIn(widgetCases()),
                         [](const ::testing::TestParamInfo<WidgetCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     name += *p;
                                 }
                             }
                             return name;
                         });

// The UTC time `seconds` ago, as widget.json writes dates ("2026-10-15T09:30:00.000Z"); "%Y-%m" for
// its month.
std::string utcAgo(int seconds, const char* format = "%Y-%m-%dT%H:%M:%S.000Z") {
    const std::time_t when = std::time(nullptr) - seconds;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// On the real clock, with figures a few seconds old: the footer counts seconds and the window redraws
// every second, but what a reader is told reads to the minute, so the redraws tell it nothing. (A
// machine slow enough to let the minute turn sees one change, without seconds.)
TEST(ScreenReaderChatter, CountingSecondsTellsTheReaderNothing) {
    ReadableHost reader;
    ASSERT_EQ(reader.session.problem(), "");
    reader.session.write(reader.session.placementsFile(), column({{"TessaroSources", "systemLarge"}}));
    nlohmann::ordered_json file = testing_support::fullDocument();
    file["updatedAt"] = utcAgo(3);
    file["month"] = utcAgo(3, "%Y-%m");
    reader.session.write(reader.session.containerFile(), file.dump());
    reader.start({{"LC_ALL", "C.UTF-8"}}, {});

    const auto sources = [](const json& accessibles) {
        const auto panels = ReadableHost::panels(accessibles);
        const auto found = panels.find("Top sources");
        return found == panels.end() ? std::string() : found->second["description"].get<std::string>();
    };
    const json described =
        reader.readUntil([&](const json& read) { return sources(read).ends_with(" ago"); });
    ASSERT_TRUE(sources(described).ends_with(" ago")) << described.dump(1);

    const DisplaySession::Output heard = reader.session.capture(
        {"/usr/bin/python3", std::string(TESSARO_SOURCE_DIR) + "/tests/desktop/read-accessibles.py",
         std::to_string(reader.host->pid()), "--listen", "6"});
    ASSERT_EQ(heard.code, 0);
    const json changes = json::parse(heard.text, nullptr, false);
    ASSERT_TRUE(changes.is_array()) << heard.text;
    EXPECT_LE(changes.size(), 1u) << changes.dump(1);
    for (const json& change : changes) {
        EXPECT_EQ(change["description"].get<std::string>().find(" sec"), std::string::npos) << change.dump();
    }
    EXPECT_TRUE(sources(described).ends_with(", 0 min ago")) << sources(described);
}

// Every button's name, quoted, for a failure's message.
std::string buttonNames(const json& accessibles) {
    std::string names;
    for (const json& accessible : accessibles) {
        if (accessible["role"] == "push button" || accessible["role"] == "button") {
            // Appended piece by piece: GCC 12 at -O3 warns falsely about "literal" + a temporary string.
            names += '"';
            names += accessible["name"].get<std::string>();
            names += "\" ";
        }
    }
    return names;
}

// The gallery, opened at the first start: every preview is a button named for the widget and its
// size, which the keyboard reaches.
TEST(ScreenReaderGallery, EveryPreviewIsANamedFocusableButton) {
    ReadableHost reader;
    ASSERT_EQ(reader.session.problem(), "");
    reader.start({{"LC_ALL", "C.UTF-8"}}, {"--now", kNow});
    const std::vector<std::string> expected{
        "Add Monthly total, Small", "Add Monthly total, Medium", "Add By category, Medium",
        "Add Top sources, Medium",  "Add Top sources, Large",
    };
    const auto buttons = [](const json& accessibles) {
        std::map<std::string, json> found;
        for (const json& accessible : accessibles) {
            const std::string name = accessible["name"];
            if ((accessible["role"] == "push button" || accessible["role"] == "button") &&
                name.starts_with("Add ")) {
                found[name] = accessible;
            }
        }
        return found;
    };
    const json accessibles = reader.readUntil([&](const json& read) {
        const auto found = buttons(read);
        return std::ranges::all_of(expected, [&](const std::string& name) { return found.contains(name); });
    });
    const auto found = buttons(accessibles);
    for (const std::string& name : expected) {
        const auto button = found.find(name);
        ASSERT_NE(button, found.end())
            << "no button named " << name << "; the buttons: " << buttonNames(accessibles);
        EXPECT_TRUE(has(button->second, "focusable")) << button->second.dump();
    }
}

} // namespace
} // namespace tessaro::desktop_testing
