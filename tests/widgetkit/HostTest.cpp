#include "platform/widgetkit/host/Host.h"

#include "platform/foundation/ISO8601.h"
#include "platform/widgetkit/host/Verbs.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace widgetkit::host {
namespace {

// A provider of the simplest entries, recording the contexts it was asked with.
struct FakeEntry {
    foundation::Date date;
    int value = 0;
};

struct FakeProvider {
    using Entry = FakeEntry;
    std::shared_ptr<std::vector<TimelineProviderContext>> contexts =
        std::make_shared<std::vector<TimelineProviderContext>>();
    bool completes = true;

    Entry placeholder(const TimelineProviderContext& context) const {
        contexts->push_back(context);
        return {foundation::Date::now(), 1};
    }
    void getSnapshot(const TimelineProviderContext& context, const SnapshotCompletion<Entry>& done) const {
        contexts->push_back(context);
        if (completes) {
            done({foundation::Date::now(), 2});
        }
    }
    void getTimeline(const TimelineProviderContext& context, const TimelineCompletion<Entry>& done) const {
        contexts->push_back(context);
        if (completes) {
            const foundation::Date now = foundation::Date::now();
            done(Timeline<Entry>({{now, 3}, {now.addingTimeInterval(60), 4}},
                                 TimelineReloadPolicy::after(now.addingTimeInterval(900))));
        }
    }
};

EntryDescription describe(const FakeEntry& entry) {
    EntryDescription description;
    description.fields["value"] = entry.value;
    description.fields["text"] = "caf\xc3\xa9";
    description.summary = {"value: " + std::to_string(entry.value)};
    return description;
}

struct HostRun {
    int code;
    std::string out;
    std::string err;
};

class HostTest : public ::testing::Test {
protected:
    HostRun run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "fake-host");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        const HostProgram program{"fake-host", "A host for tests",
                                  hostedProvider<FakeProvider>(provider, &describe)};
        std::ostringstream out;
        std::ostringstream err;
        const auto verbs = standardVerbs();
        const int code = runHost(program, verbs, static_cast<int>(argv.size()), argv.data(), out, err);
        return {code, out.str(), err.str()};
    }

    FakeProvider provider;
};

constexpr const char* kNow = "2026-10-15T09:30:00.000Z";

TEST_F(HostTest, VerbsPrintJsonWithTheProgramsFieldsAfterTheDate) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{"placeholder", "--json", "--now", kNow},
         R"({"date":"2026-10-15T09:30:00.000Z","value":1,"text":"café"})"},
        {{"snapshot", "--now", kNow, "--json"},
         R"({"date":"2026-10-15T09:30:00.000Z","value":2,"text":"café"})"},
        {{"timeline", "--json", "--now", "2026-10-15T11:30:00.000+02:00"},
         R"({"entries":[{"date":"2026-10-15T09:30:00.000Z","value":3,"text":"café"},)"
         R"({"date":"2026-10-15T09:31:00.000Z","value":4,"text":"café"}],)"
         R"("policy":{"after":"2026-10-15T09:45:00.000Z"}})"},
    };
    for (const Case& c : cases) {
        const HostRun result = run(c.arguments);
        EXPECT_EQ(result.code, 0) << c.arguments[0] << result.err;
        EXPECT_EQ(result.out, std::string(c.expected) + "\n") << c.arguments[0];
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(HostTest, WithoutJsonAReadableSummary) {
    const HostRun result = run({"timeline", "--now", kNow});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "entries: 2\n"
                          "  date: 2026-10-15T09:30:00.000Z\n"
                          "  value: 3\n"
                          "  date: 2026-10-15T09:31:00.000Z\n"
                          "  value: 4\n"
                          "reload after: 2026-10-15T09:45:00.000Z\n");
}

TEST_F(HostTest, ContextSaysGalleryAndFamily) {
    ASSERT_EQ(run({"snapshot", "--gallery", "--family", "large"}).code, 0);
    ASSERT_EQ(run({"snapshot"}).code, 0);
    ASSERT_EQ(run({"timeline", "--family", "systemSmall"}).code, 0);
    ASSERT_EQ(provider.contexts->size(), 3U);
    const auto& contexts = *provider.contexts;
    EXPECT_TRUE(contexts[0].isPreview);
    EXPECT_EQ(contexts[0].family, WidgetFamily::systemLarge);
    EXPECT_EQ(contexts[0].displaySize, (swiftui::Size{364, 382}));
    EXPECT_FALSE(contexts[1].isPreview);
    EXPECT_EQ(contexts[1].family, WidgetFamily::systemMedium);
    EXPECT_EQ(contexts[2].family, WidgetFamily::systemSmall);
    EXPECT_EQ(contexts[2].displaySize, (swiftui::Size{170, 170}));
}

TEST_F(HostTest, UsageErrorsExitTwoAndSayWhatIsValid) {
    struct Case {
        std::vector<std::string> arguments;
        const char* mentions; // in the error output
    };
    const Case cases[] = {
        {{}, "timeline"},
        {{"bogus"}, "unknown verb 'bogus'"},
        {{"--bogus"}, "placeholder"},
        {{"timeline", "--bogus"}, "--json"},
        {{"timeline", "extra"}, "extra"},
        {{"timeline", "--now"}, "--now"},
        {{"timeline", "--now", "2026-10-15T09:30:00Z"}, "2026-10-15T09:30:00.000Z"},
        {{"timeline", "--now", "2026-02-30T09:30:00.000Z"}, "--now"},
        {{"snapshot", "--family", "huge"}, "small, medium, large"},
        {{"placeholder", "--gallery"}, "--gallery"},
    };
    for (const Case& c : cases) {
        const HostRun result = run(c.arguments);
        const std::string name = c.arguments.empty() ? "(nothing)" : c.arguments.back();
        EXPECT_EQ(result.code, 2) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << name << ":\n" << result.err;
        EXPECT_NE(result.err.find("Usage:"), std::string::npos) << name;
    }
    EXPECT_TRUE(provider.contexts->empty()) << "no request after a usage error";
}

TEST_F(HostTest, HelpForTheHostAndEveryVerb) {
    const HostRun host = run({"--help"});
    EXPECT_EQ(host.code, 0);
    for (const char* verb : {"placeholder", "snapshot", "timeline"}) {
        EXPECT_NE(host.out.find(verb), std::string::npos) << verb;
        const HostRun help = run({verb, "--help"});
        EXPECT_EQ(help.code, 0) << verb;
        EXPECT_NE(help.out.find("--now"), std::string::npos) << verb;
        EXPECT_NE(help.out.find("--json"), std::string::npos) << verb;
    }
    EXPECT_TRUE(provider.contexts->empty());
}

TEST_F(HostTest, AProviderThatNeverCompletesIsAFailureNotAnEmptySuccess) {
    provider.completes = false;
    for (const char* verb : {"snapshot", "timeline"}) {
        const HostRun result = run({verb, "--json"});
        EXPECT_EQ(result.code, 1) << verb;
        EXPECT_EQ(result.out, "") << verb;
        EXPECT_NE(result.err.find("did not complete"), std::string::npos) << verb;
    }
}

TEST_F(HostTest, OutputThatCannotBeWrittenIsAFailure) {
    const HostProgram program{"fake-host", "", hostedProvider<FakeProvider>(provider, &describe)};
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    const char* argv[] = {"fake-host", "placeholder"};
    const auto verbs = standardVerbs();
    EXPECT_EQ(runHost(program, verbs, 2, argv, out, err), 1);
    EXPECT_NE(err.str().find("could not write"), std::string::npos);
}

TEST_F(HostTest, TextThatIsNotUtf8IsReplacedNotFatal) {
    const HostProgram program{"fake-host", "", hostedProvider<FakeProvider>(provider, [](const FakeEntry&) {
                                  EntryDescription description;
                                  description.fields["text"] = "\xff";
                                  return description;
                              })};
    std::ostringstream out;
    std::ostringstream err;
    const char* argv[] = {"fake-host", "placeholder", "--json", "--now", kNow};
    const auto verbs = standardVerbs();
    EXPECT_EQ(runHost(program, verbs, 5, argv, out, err), 0);
    EXPECT_EQ(out.str(), "{\"date\":\"2026-10-15T09:30:00.000Z\",\"text\":\"\xef\xbf\xbd\"}\n");
}

} // namespace
} // namespace widgetkit::host
