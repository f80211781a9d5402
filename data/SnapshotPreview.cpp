#include "data/Snapshot.h"

namespace tessaro {

Snapshot Snapshot::preview() {
    // Built on first use, under the guard of a function-local static, and never changed.
    static const Snapshot sample(foundation::Date::now(), "USD", "2026-10", 2597.26, 3097, 2839, std::nullopt,
                                 true, {62, 71, 58, 90, 84, 77, 110, 96, 88, 102, 93, 120, 105, 98},
                                 {
                                     Category("ai", "AI models", 1576.26, "#e8622a"),
                                     Category("cloud", "Cloud", 874, "#3f7bff"),
                                     Category("database", "Databases", 107.06, "#2a8a5a"),
                                     Category("comms", "Communications", 39.94, "#d9a441"),
                                 },
                                 {
                                     Source("Anthropic", 999, "#e8622a"),
                                     Source("AWS \u00b7 production", 799, "#3f7bff"),
                                     Source("OpenAI", 484, "#e8622a"),
                                     Source("OpenRouter", 94, "#e8622a"),
                                     Source("MongoDB Atlas", 86, "#2a8a5a"),
                                     Source("DigitalOcean", 59, "#3f7bff"),
                                 });
    return sample;
}

} // namespace tessaro
