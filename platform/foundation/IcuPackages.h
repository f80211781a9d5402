#pragma once

#include <span>
#include <string_view>

namespace foundation {

// One of ICU's data packages built into the program: a copy of some of ICU's items, in ICU's own
// package format (platform/foundation/icu/make-packages.sh).
struct IcuPackage {
    std::string_view language; // "de", "zh"; empty for the items every run reads
    const unsigned char* begin;
    const unsigned char* end;
};

// The packages this program carries, the common one first; none when the build had no icupkg.
std::span<const IcuPackage> icuPackages();

} // namespace foundation
