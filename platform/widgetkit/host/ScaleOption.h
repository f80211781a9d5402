#pragma once

#include <CLI/CLI.hpp>

namespace widgetkit::host {

// Adds `--scale S` (pixels a point, above 0 and at most 8; beyond that a large widget's bitmap passes
// 100 MB, which no screen needs) to `verb`, bound to `scale`, whose value is the default.
void addScaleOption(CLI::App& verb, double& scale);

} // namespace widgetkit::host
