#include "platform/foundation/UserLocale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace foundation {

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

// What a POSIX modifier says in ICU's terms: a script subtag (placed after the language), a variant
// (placed last), or nothing ("@euro" only named the currency, which ICU takes from the region).
struct Modifier {
    std::string_view posix;
    std::string_view script;
    std::string_view variant;
};

constexpr std::array<Modifier, 4> kModifiers{{
    {"latin", "Latn", ""},
    {"cyrillic", "Cyrl", ""},
    {"devanagari", "Deva", ""},
    {"valencia", "", "VALENCIA"},
}};

} // namespace

std::string icuLocaleIdentifier(std::string_view posix) {
    // "language[_territory][.codeset][@modifier]"; the codeset means nothing to ICU.
    const std::size_t at = posix.find('@');
    const std::string_view modifier =
        at == std::string_view::npos ? std::string_view{} : posix.substr(at + 1);
    std::string_view name = posix.substr(0, std::min(posix.find('.'), at));
    if (name.empty() || name == "C" || name == "POSIX") {
        return "en_US_POSIX";
    }
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);

    std::string_view script;
    std::string_view variant;
    for (const Modifier& known : kModifiers) {
        if (modifier == known.posix) {
            script = known.script;
            variant = known.variant;
        }
    }
    std::string identifier(language);
    if (!script.empty()) {
        identifier.append("_").append(script);
    }
    if (!territory.empty() || !variant.empty()) {
        identifier.append("_").append(territory);
    }
    if (!variant.empty()) {
        identifier.append("_").append(variant);
    }
    return identifier;
}

std::string userLocaleIdentifier(LocaleCategory category) {
    // The POSIX variables only: LANGUAGE is a list of catalogues for gettext, not a locale, so it
    // never changes how ICU writes a month or a duration.
    std::string_view chosen = variable("LC_ALL");
    if (chosen.empty()) {
        chosen = variable(category == LocaleCategory::time ? "LC_TIME" : "LC_MESSAGES");
    }
    if (chosen.empty()) {
        chosen = variable("LANG");
    }
    return icuLocaleIdentifier(chosen);
}

std::vector<std::string> userLanguages() {
    const std::string messages = userLocaleIdentifier(LocaleCategory::messages);
    if (messages == "en_US_POSIX") {
        return {"en"};
    }
    std::vector<std::string> languages;
    const std::string_view list = variable("LANGUAGE");
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string entry(list.substr(start, end - start));
        if (!entry.empty()) {
            languages.push_back(entry);
        }
        start = end + 1;
    }
    languages.push_back(messages);
    return languages;
}

} // namespace foundation
