#pragma once

#include <string>

namespace widgetkit::host {

// Makes `folder` (and its parents) when missing and checks that files can be made in it; an OutputError
// saying why not otherwise (a UsageError for an empty name). Returns the folder's path with a trailing "/" to
// add file names to.
std::string prepareOutputFolder(const std::string& folder);

} // namespace widgetkit::host
