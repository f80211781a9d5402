#pragma once

// The user's language for the life of the value, set as a desktop session sets it (LANG, and LANGUAGE
// when given, every LC_ variable unset), with the C library told to read it again; afterwards the
// environment is put back and messages are in the C locale again.

#include "tests/foundation/TemporaryDirectory.h"

#include <clocale>

namespace tessaro::testing {

class UserLanguage {
public:
    UserLanguage(const char* lang, const char* language)
        : all_("LC_ALL", nullptr), messages_("LC_MESSAGES", nullptr), time_("LC_TIME", nullptr),
          lang_("LANG", lang), language_("LANGUAGE", language) {
        std::setlocale(LC_MESSAGES, "");
    }
    ~UserLanguage() { std::setlocale(LC_MESSAGES, "C"); }
    UserLanguage(const UserLanguage&) = delete;
    UserLanguage& operator=(const UserLanguage&) = delete;

private:
    testing_support::ScopedEnvironment all_;
    testing_support::ScopedEnvironment messages_;
    testing_support::ScopedEnvironment time_;
    testing_support::ScopedEnvironment lang_;
    testing_support::ScopedEnvironment language_;
};

} // namespace tessaro::testing
