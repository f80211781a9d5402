#include "platform/render/DisplayListJson.h"

#include <gtest/gtest.h>
#include <limits>

namespace render {
namespace {

using nlohmann::json;
using swiftui::Font;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(DisplayListJson, DumpsEveryCommandInOrder) {
    swiftui::TextStyle eyebrow;
    eyebrow.font = Font::system(9, Font::Weight::semibold);
    eyebrow.tracking = 0.8;
    eyebrow.color = {1, 1, 1, 0.55};
    swiftui::TextStyle footer;
    footer.font = Font::system(10);
    footer.monospacedDigits = true;
    footer.color = {0.784, 1, 0.235, 1};

    swiftui::DisplayList list{{364, 170}, {}};
    list.commands.push_back(swiftui::PushClip{{0, 0, 364, 170}, 20});
    list.commands.push_back(swiftui::FillRect{{0, 0, 364, 170}, {0.078, 0.078, 0.078, 1}});
    list.commands.push_back(swiftui::FillRoundedRect{{16, 120.333333, 4, 30.1}, 1.5, {1, 1, 1, 0.12}});
    list.commands.push_back(swiftui::TextRun{{16, 16.004, 80.456, 10.9}, "OCTOBER", eyebrow, std::nullopt});
    list.commands.push_back(swiftui::TextRun{{16, 150, 60, 12.1},
                                             "5 min",
                                             footer,
                                             foundation::Date::fromMillisecondsSince1970(1'760'520'600'250)});
    list.commands.push_back(
        swiftui::ProgressBar{{16, 100, 332, 4}, 0.4567, {0.784, 1, 0.235, 1}, {1, 1, 1, 0.1}});
    list.commands.push_back(swiftui::PopClip{});

    const json expected = json::parse(R"({
      "size": [364, 170],
      "commands": [
        {"op": "clip", "frame": [0, 0, 364, 170], "cornerRadius": 20},
        {"op": "rect", "frame": [0, 0, 364, 170], "color": "#141414", "opacity": 1},
        {"op": "roundedRect", "frame": [16, 120.33, 4, 30.1], "cornerRadius": 1.5, "color": "#ffffff",
         "opacity": 0.12},
        {"op": "text", "frame": [16, 16, 80.46, 10.9], "text": "OCTOBER",
         "font": {"size": 9, "weight": "semibold"}, "tracking": 0.8, "monospacedDigits": false,
         "color": "#ffffff", "opacity": 0.55},
        {"op": "text", "frame": [16, 150, 60, 12.1], "text": "5 min", "font": {"size": 10, "weight": "regular"},
         "tracking": 0, "monospacedDigits": true, "color": "#c8ff3c", "opacity": 1,
         "elapsedSince": "2025-10-15T09:30:00.250Z"},
        {"op": "progress", "frame": [16, 100, 332, 4], "value": 0.457, "tint": "#c8ff3c", "tintOpacity": 1,
         "trackColor": "#ffffff", "trackOpacity": 0.1},
        {"op": "endClip"}
      ]
    })");
    EXPECT_EQ(displayListJson(list), expected) << displayListJson(list).dump(2);
}

TEST(DisplayListJson, NumbersPrintShortAndNeverAsNaN) {
    swiftui::DisplayList list{{nan, 0.1 + 0.2}, {}};
    list.commands.push_back(swiftui::FillRect{{-0.001, 1e300, nan, -nan}, {nan, 2, -1, nan}});
    const json dumped = displayListJson(list);
    EXPECT_EQ(dumped.dump(), R"({"commands":[{"color":"#00ff00","frame":[0.0,1e+300,null,null],"op":"rect",)"
                             R"("opacity":null}],"size":[null,0.3]})");
}

TEST(DisplayListJson, TextIsDumpedAsDrawnAndEveryDatePrints) {
    swiftui::TextStyle style;
    swiftui::DisplayList list{{10, 10}, {}};
    const auto microseconds = [](std::int64_t us) {
        return foundation::Date(foundation::Date::TimePoint(foundation::Date::Duration(us)));
    };
    list.commands.push_back(swiftui::TextRun{{}, std::string("a\xff", 2), style, microseconds(-1)});
    list.commands.push_back(
        swiftui::TextRun{{}, "é", style, microseconds(std::numeric_limits<std::int64_t>::max())});
    list.commands.push_back(
        swiftui::TextRun{{}, "x", style, microseconds(std::numeric_limits<std::int64_t>::min())});
    const json dumped = displayListJson(list);
    EXPECT_EQ(dumped["commands"][0]["text"], "a\uFFFD");
    EXPECT_EQ(dumped["commands"][0]["elapsedSince"], "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(dumped["commands"][1]["elapsedSince"], "+294247-01-10T04:00:54.775Z");
    EXPECT_EQ(dumped["commands"][2]["elapsedSince"], "-290308-12-21T19:59:05.224Z");
    EXPECT_NO_THROW(static_cast<void>(dumped.dump()));
}

} // namespace
} // namespace render
