#include "platform/foundation/IcuPackages.h"

namespace foundation {

// Built without icupkg: ICU reads every item from its own data.
std::span<const IcuPackage> icuPackages() {
    return {};
}

} // namespace foundation
