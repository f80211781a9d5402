#pragma once

#include "platform/foundation/PropertyListValue.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace foundation {

using PropertyListDictionary = std::map<std::string, PropertyListValue, std::less<>>;

// The top-level dictionary of a property list file (XML or binary), or nothing when the file is missing,
// unreadable, larger than a property list has any reason to be, not a property list, or not a dictionary
// at its top.
std::optional<PropertyListDictionary> readPropertyListDictionary(const std::filesystem::path& path);

} // namespace foundation
