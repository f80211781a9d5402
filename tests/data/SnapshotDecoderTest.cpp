#include "data/SnapshotDecoder.h"

#include "platform/foundation/ISO8601.h"
#include "tests/data/SnapshotDocuments.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tessaro {
namespace {

using nlohmann::ordered_json;
using testing_support::fullDocument;
using testing_support::minimalDocument;

const foundation::Date kUpdated = foundation::Date::fromMillisecondsSince1970(1'792'056'600'000);

std::variant<Snapshot, DecodingError> decode(std::string_view text) {
    return decodeSnapshot(text,
                          [](std::string_view date) { return foundation::dateFromInternetDateTime(date); });
}

Snapshot decoded(std::string_view text) {
    auto result = decode(text);
    if (auto* error = std::get_if<DecodingError>(&result)) {
        ADD_FAILURE() << "unexpected error at '" << error->codingPath << "': " << error->description;
        return Snapshot({}, "", "", 0, 0, 0, std::nullopt, false, {}, {}, {});
    }
    return std::get<Snapshot>(std::move(result));
}

DecodingError errorOf(std::string_view text) {
    auto result = decode(text);
    if (auto* error = std::get_if<DecodingError>(&result)) {
        return *error;
    }
    ADD_FAILURE() << "decoded although it should not: " << text.substr(0, 200);
    return {};
}

TEST(SnapshotDecoder, MinimalFileHasNoBudgetAndEmptyLists) {
    const Snapshot snapshot = decoded(minimalDocument());
    EXPECT_EQ(snapshot, Snapshot(kUpdated, "USD", "2026-10", 0, 0, 0, std::nullopt, false, {}, {}, {}));
}

TEST(SnapshotDecoder, FullFileKeepsEveryValueAndTheListOrder) {
    const Snapshot snapshot = decoded(fullDocument().dump());
    const Snapshot expected(kUpdated, "USD", "2026-10", 2597.26, 3097, 2839, 3500, false, {62, 71.5, 58},
                            {Snapshot::Category("ai", "AI models", 1576.26, "#e8622a"),
                             Snapshot::Category("cloud", "Cloud", 874, "#3f7bff")},
                            {Snapshot::Source("Anthropic", 999, "#e8622a"),
                             Snapshot::Source("AWS \u00b7 production", 799, "#3f7bff")});
    EXPECT_EQ(snapshot, expected);
    EXPECT_EQ(snapshot.sources()[1].id(), "AWS \u00b7 production");
}

TEST(SnapshotDecoder, BudgetIsOptional) {
    struct Case {
        const char* name;
        std::optional<ordered_json> budget; // nullopt: key removed
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"null", ordered_json(nullptr), std::nullopt},
        {"zero", ordered_json(0), 0.0},
        {"negative", ordered_json(-12.5), -12.5},
    };
    for (const Case& c : cases) {
        ordered_json document = fullDocument();
        if (c.budget) {
            document["budget"] = *c.budget;
        } else {
            document.erase("budget");
        }
        EXPECT_EQ(decoded(document.dump()).budget(), c.expected) << c.name;
    }
}

TEST(SnapshotDecoder, NumbersAreTheNearestDouble) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"874", 874.0},
        {"874.0", 874.0},
        {"8.74e2", 874.0},
        {"87400E-2", 874.0},
        {"2597.26", 2597.26},
        {"-0.0", -0.0},
        {"9007199254740993", 9007199254740992.0}, // 2^53 + 1 rounds to even
        {"18446744073709551615", 18446744073709551616.0},
        {"18446744073709551616", 18446744073709551616.0}, // beyond 64-bit integers
        {"-9223372036854775809", -9223372036854775808.0},
        {"1e-400", 0.0}, // underflow is still a number
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        ordered_json document = fullDocument();
        document["total"] = 0;
        std::string text = document.dump();
        text.replace(text.find("\"total\":0"), 9, std::string("\"total\":") + c.text);
        EXPECT_EQ(decoded(text).total(), c.expected) << c.text;
    }
}

TEST(SnapshotDecoder, NegativeZeroKeepsItsSignOnlyWithAFraction) {
    std::string text = minimalDocument();
    text.replace(text.find("\"total\":0"), 9, "\"total\":-0.0");
    text.replace(text.find("\"forecast\":0"), 12, "\"forecast\":-0");
    const Snapshot snapshot = decoded(text);
    EXPECT_TRUE(std::signbit(snapshot.total()));
    EXPECT_FALSE(std::signbit(snapshot.forecast()));
}

TEST(SnapshotDecoder, UnknownKeysAreIgnoredAtEveryLevel) {
    ordered_json document = fullDocument();
    document["extra"] = {{"deep", {1, 2, {{"x", nullptr}}}}};
    document["Total"] = "not the total";
    document["categories"][0]["note"] = ordered_json::array();
    document["sources"][0]["id"] = 42; // a source has no stored identity
    document["sources"][1]["extra"] = {{"total", "nested keys do not count"}};
    const Snapshot snapshot = decoded(document.dump());
    EXPECT_EQ(snapshot, decoded(fullDocument().dump()));
    EXPECT_EQ(snapshot.sources()[0].id(), "Anthropic");
}

TEST(SnapshotDecoder, RepeatedIdentitiesAreKeptInOrder) {
    ordered_json document = fullDocument();
    document["sources"][1]["name"] = "Anthropic";
    document["categories"][1]["id"] = "ai";
    const Snapshot snapshot = decoded(document.dump());
    ASSERT_EQ(snapshot.sources().size(), 2U);
    EXPECT_EQ(snapshot.sources()[1].name(), "Anthropic");
    EXPECT_EQ(snapshot.sources()[1].total(), 799);
    EXPECT_EQ(snapshot.categories()[1].id(), "ai");
    EXPECT_EQ(snapshot.categories()[1].name(), "Cloud");
}

// One fault in an otherwise valid file; the path shows that the fault itself was the reason.
struct Fault {
    const char* name;
    std::function<void(ordered_json&)> apply;
    const char* path;
    const char* description;
};

TEST(SnapshotDecoder, EveryTypeFaultRejectsTheWholeFile) {
    const auto set = [](const char* key, ordered_json value) {
        return [key, value](ordered_json& document) { document[key] = value; };
    };
    const auto remove = [](const char* key) {
        return [key](ordered_json& document) { document.erase(key); };
    };
    const Fault faults[] = {
        {"updatedAt missing", remove("updatedAt"), "updatedAt", "missing key"},
        {"currency missing", remove("currency"), "currency", "missing key"},
        {"month missing", remove("month"), "month", "missing key"},
        {"total missing", remove("total"), "total", "missing key"},
        {"forecast missing", remove("forecast"), "forecast", "missing key"},
        {"prevMonthTotal missing", remove("prevMonthTotal"), "prevMonthTotal", "missing key"},
        {"sample missing", remove("sample"), "sample", "missing key"},
        {"series missing", remove("series"), "series", "missing key"},
        {"categories missing", remove("categories"), "categories", "missing key"},
        {"sources missing", remove("sources"), "sources", "missing key"},
        {"total as a string", set("total", "874"), "total", "expected a number"},
        {"total null", set("total", nullptr), "total", "expected a number"},
        {"total true", set("total", true), "total", "expected a number"},
        {"total as an array", set("total", {874}), "total", "expected a number"},
        {"total as an object", set("total", {{"value", 874}}), "total", "expected a number"},
        {"forecast null", set("forecast", nullptr), "forecast", "expected a number"},
        {"prevMonthTotal as a string", set("prevMonthTotal", "2839"), "prevMonthTotal", "expected a number"},
        {"budget as a string", set("budget", "3500"), "budget", "expected a number or null"},
        {"budget false", set("budget", false), "budget", "expected a number or null"},
        {"sample 1", set("sample", 1), "sample", "expected true or false"},
        {"sample 0", set("sample", 0), "sample", "expected true or false"},
        {"sample as a string", set("sample", "true"), "sample", "expected true or false"},
        {"sample null", set("sample", nullptr), "sample", "expected true or false"},
        {"currency as a number", set("currency", 840), "currency", "expected a string"},
        {"currency null", set("currency", nullptr), "currency", "expected a string"},
        {"month as a number", set("month", 202610), "month", "expected a string"},
        {"month as an array", set("month", {"2026", "10"}), "month", "expected a string"},
        {"updatedAt as a number", set("updatedAt", 1792056600), "updatedAt", "expected a date string"},
        {"updatedAt null", set("updatedAt", nullptr), "updatedAt", "expected a date string"},
        {"updatedAt without fraction", set("updatedAt", "2026-10-15T09:30:00Z"), "updatedAt",
         "bad date 2026-10-15T09:30:00Z"},
        {"updatedAt 30 February", set("updatedAt", "2026-02-30T09:30:00.000Z"), "updatedAt",
         "bad date 2026-02-30T09:30:00.000Z"},
        {"series null", set("series", nullptr), "series", "expected an array"},
        {"series as an object", set("series", {{"a", 1}}), "series", "expected an array"},
        {"series with a string", set("series", {1, "2", 3}), "series[1]", "expected a number"},
        {"series with null", set("series", {1, 2, nullptr}), "series[2]", "expected a number"},
        {"series with an array", set("series", ordered_json::parse("[[1]]")), "series[0]",
         "expected a number"},
        {"series with an object", set("series", ordered_json::parse("[{}]")), "series[0]",
         "expected a number"},
        {"categories as an object", set("categories", ordered_json::object()), "categories",
         "expected an array"},
        {"categories with a number", set("categories", {1}), "categories[0]", "expected an object"},
        {"categories with null", set("categories", {nullptr}), "categories[0]", "expected an object"},
        {"category without color", [](ordered_json& d) { d["categories"][1].erase("color"); },
         "categories[1].color", "missing key"},
        {"category without id", [](ordered_json& d) { d["categories"][0].erase("id"); }, "categories[0].id",
         "missing key"},
        {"category total as a string", [](ordered_json& d) { d["categories"][1]["total"] = "874"; },
         "categories[1].total", "expected a number"},
        {"category name null", [](ordered_json& d) { d["categories"][0]["name"] = nullptr; },
         "categories[0].name", "expected a string"},
        {"category color as a number", [](ordered_json& d) { d["categories"][0]["color"] = 0xe8622a; },
         "categories[0].color", "expected a string"},
        {"category id as an object",
         [](ordered_json& d) {
             d["categories"][0]["id"] = {{"a", 1}};
         },
         "categories[0].id", "expected a string"},
        {"sources with a string", set("sources", {"Anthropic"}), "sources[0]", "expected an object"},
        {"source total null", [](ordered_json& d) { d["sources"][1]["total"] = nullptr; }, "sources[1].total",
         "expected a number"},
        {"source without name", [](ordered_json& d) { d["sources"][0].erase("name"); }, "sources[0].name",
         "missing key"},
        {"source color as an array", [](ordered_json& d) { d["sources"][0]["color"] = {"#fff"}; },
         "sources[0].color", "expected a string"},
        {"key differs in case",
         [](ordered_json& d) {
             d["Total"] = d["total"];
             d.erase("total");
         },
         "total", "missing key"},
    };
    for (const Fault& fault : faults) {
        ordered_json document = fullDocument();
        fault.apply(document);
        EXPECT_EQ(errorOf(document.dump()), (DecodingError{fault.path, fault.description})) << fault.name;
    }
}

TEST(SnapshotDecoder, AKeyGivenTwiceIsAmbiguous) {
    std::string text = minimalDocument();
    text.insert(1, R"("total":5,)");
    EXPECT_EQ(errorOf(text), (DecodingError{"total", "duplicate key"}));

    std::string inner = fullDocument().dump();
    inner.replace(inner.find(R"("id":"cloud")"), 12, R"("id":"cloud","id":"x")");
    EXPECT_EQ(errorOf(inner), (DecodingError{"categories[1].id", "duplicate key"}));

    // Keys the reader does not read may repeat.
    std::string ignored = minimalDocument();
    ignored.insert(1, R"("note":1,"note":2,)");
    EXPECT_EQ(decoded(ignored), decoded(minimalDocument()));
}

TEST(SnapshotDecoder, NotAnObjectOrNotJson) {
    struct Case {
        const char* name;
        std::string text;
        const char* description; // a prefix of the error's description
    };
    const std::string valid = minimalDocument();
    const Case cases[] = {
        {"empty", "", "not valid JSON"},
        {"whitespace", " \t\r\n ", "not valid JSON"},
        {"array", "[]", "the top-level value is not an object"},
        {"array of the object", "[" + valid + "]", "the top-level value is not an object"},
        {"string", "\"widget\"", "the top-level value is not an object"},
        {"number", "0", "the top-level value is not an object"},
        {"null", "null", "the top-level value is not an object"},
        {"empty object", "{}", "missing key"},
        {"two objects", valid + valid, "not valid JSON"},
        {"trailing comma", valid.substr(0, valid.size() - 1) + ",}", "not valid JSON"},
        {"trailing text", valid + " x", "not valid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON"},
        {"comment", "/* c */" + valid, "not valid JSON"},
        {"single quotes", "{'total':0}", "not valid JSON"},
        {"NUL after the object", valid + std::string(1, '\0'), "NUL byte"},
        {"NUL inside a string", std::string(R"({"currency":"US)") + '\0' + "D\"}", "NUL byte"},
        {"invalid UTF-8", std::string(R"({"currency":"\xff\xfe"})"), "not valid JSON"},
        {"overlong UTF-8", std::string(R"({"currency":"\xc0\xaf"})"), "not valid JSON"},
        {"lone surrogate", R"({"currency":"\ud800"})", "not valid JSON"},
        {"UTF-16", std::string("\xff\xfe{\0}\0", 6), "NUL byte"},
        {"number beyond double", R"({"total":1e400})", "not valid JSON"},
        {"negative beyond double", R"({"extra":[-1e400]})", "not valid JSON"},
        {"NaN", R"({"total":NaN})", "not valid JSON"},
        {"Infinity", R"({"total":Infinity})", "not valid JSON"},
        {"leading zero", R"({"total":01})", "not valid JSON"},
        {"hex number", R"({"total":0x10})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const std::string description = errorOf(c.text).description;
        EXPECT_EQ(description.substr(0, std::string_view(c.description).size()), c.description) << c.name;
    }
}

TEST(SnapshotDecoder, AByteOrderMarkIsSkipped) {
    EXPECT_EQ(decoded("\xef\xbb\xbf" + minimalDocument()), decoded(minimalDocument()));
}

TEST(SnapshotDecoder, DeepNestingNeitherCrashesNorDecodes) {
    constexpr std::size_t kDepth = 100'000;
    const std::string arrays = std::string(kDepth, '[') + std::string(kDepth, ']');
    EXPECT_EQ(errorOf(arrays).description, "the top-level value is not an object");
    EXPECT_EQ(errorOf(std::string(kDepth, '[')).description, "the top-level value is not an object");
    EXPECT_EQ(errorOf("{\"deep\":" + std::string(kDepth, '[')).description.substr(0, 14), "not valid JSON");

    // Deep but well formed under a key the reader ignores: skipped, and the file decodes.
    std::string ignored = minimalDocument();
    ignored.insert(1, "\"deep\":" + arrays + ",");
    EXPECT_EQ(decoded(ignored), decoded(minimalDocument()));

    // Deep where a list is expected: the first nested array is already the fault.
    std::string series = minimalDocument();
    series.replace(series.find("\"series\":[]"), 11, "\"series\":" + arrays);
    EXPECT_EQ(errorOf(series), (DecodingError{"series[0]", "expected a number"}));
}

TEST(SnapshotDecoder, EscapedTextIsUnescaped) {
    std::string text = minimalDocument();
    text.replace(text.find("\"USD\""), 5, R"("\u0055S\u0044")");
    text.replace(text.find("\"month\""), 7, R"("mo\u006eth")");
    const Snapshot snapshot = decoded(text);
    EXPECT_EQ(snapshot.currency(), "USD");
    EXPECT_EQ(snapshot.month(), "2026-10");
}

// The public JSON conformance suite, read in place beside the project when it is there. No file of it
// is a snapshot. Each also goes in as the value of a key the reader ignores, inside a valid file: what
// is JSON is skipped and the file decodes, what is not JSON rejects it.
TEST(SnapshotDecoder, ConformanceSuite) {
    const std::filesystem::path folder =
        std::filesystem::path(TESSARO_SOURCE_DIR) / "../shared/testdata/JSONTestSuite/test_parsing";
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no conformance suite at " << folder;
    }
    const std::string valid = minimalDocument();
    std::size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string name = item.path().filename().string();
        ++files;

        const DecodingError direct = errorOf(bytes.str());
        if (name.starts_with("y_")) {
            EXPECT_TRUE(direct.description == "the top-level value is not an object" ||
                        direct.description == "missing key")
                << name << ": " << direct.description;
        }

        const std::string embedded = "{\"ignored\":" + bytes.str() + "," + valid.substr(1);
        if (name.starts_with("y_")) {
            EXPECT_TRUE(std::holds_alternative<Snapshot>(decode(embedded))) << name;
        } else if (name.starts_with("n_")) {
            // "missing key": the text closed the outer object early ("{}}"), a fault found first.
            const std::string description = errorOf(embedded).description;
            EXPECT_TRUE(description.starts_with("not valid JSON") || description.starts_with("NUL byte") ||
                        description == "missing key")
                << name << ": " << description;
        }
    }
    EXPECT_GT(files, 0U);
}

} // namespace
} // namespace tessaro
