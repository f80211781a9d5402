#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// A complete, valid "widget.json" with every key, two elements in each list and the key order of the
// record; tests break one thing in it at a time.
inline nlohmann::ordered_json fullDocument() {
    return nlohmann::ordered_json::parse(R"({
        "updatedAt": "2026-10-15T09:30:00.000Z",
        "currency": "USD",
        "month": "2026-10",
        "total": 2597.26,
        "forecast": 3097,
        "prevMonthTotal": 2839,
        "budget": 3500,
        "sample": false,
        "series": [62, 71.5, 58],
        "categories": [
            {"id": "ai", "name": "AI models", "total": 1576.26, "color": "#e8622a"},
            {"id": "cloud", "name": "Cloud", "total": 874, "color": "#3f7bff"}
        ],
        "sources": [
            {"name": "Anthropic", "total": 999, "color": "#e8622a"},
            {"name": "AWS \u00b7 production", "total": 799, "color": "#3f7bff"}
        ]
    })");
}

// The smallest file that decodes: every required key, no budget, empty lists.
inline std::string minimalDocument() {
    return R"({"updatedAt":"2026-10-15T09:30:00.000Z","currency":"USD","month":"2026-10","total":0,)"
           R"("forecast":0,"prevMonthTotal":0,"sample":false,"series":[],"categories":[],"sources":[]})";
}

} // namespace testing_support
