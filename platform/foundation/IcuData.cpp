#include "platform/foundation/IcuData.h"

#include "platform/foundation/IcuPackages.h"
#include "platform/foundation/UserLocale.h"

#include <string>
#include <unicode/udata.h>

namespace foundation {

namespace {

// "zh_Hant_TW" → "zh": the packages are by language, every region and script of it together.
std::string languageOf(const std::string& identifier) {
    return identifier.substr(0, identifier.find('_'));
}

void add(const IcuPackage& package) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU keeps a few slots for packages and tries them in order before its own data; one it refuses
    // (all taken, or data already read) only leaves its items to ICU's own data.
    udata_setCommonData(package.begin, &status);
}

} // namespace

void useCompactIcuData() {
    static const bool added = [] {
        const std::span<const IcuPackage> packages = icuPackages();
        if (packages.empty()) {
            return false;
        }
        const std::string languages[] = {languageOf(userLocaleIdentifier(LocaleCategory::time)),
                                         languageOf(userLocaleIdentifier(LocaleCategory::messages))};
        for (const IcuPackage& package : packages) {
            if (package.language.empty() || package.language == languages[0] ||
                package.language == languages[1]) {
                add(package);
            }
        }
        return true;
    }();
    (void)added;
}

} // namespace foundation
