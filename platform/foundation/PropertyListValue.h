#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace foundation {

// A kind of property-list value this layer does not tell apart (dates, data, dictionaries, arrays that
// hold anything but texts): present, but of no type a caller asks for.
struct OtherPropertyListValue {
    friend bool operator==(OtherPropertyListValue, OtherPropertyListValue) = default;
};

// One value of a property list's top-level dictionary, as far as this program needs to tell them apart.
using PropertyListValue =
    std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>, OtherPropertyListValue>;

} // namespace foundation
