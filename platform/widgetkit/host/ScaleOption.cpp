#include "platform/widgetkit/host/ScaleOption.h"

#include <cstdlib>
#include <string>

namespace widgetkit::host {

namespace {

constexpr double kMaxScale = 8;

} // namespace

void addScaleOption(CLI::App& verb, double& scale) {
    verb.add_option("--scale", scale,
                    "Pixels per point, for PNG (default: " + std::to_string(int(scale)) + ")")
        ->type_name("S")
        ->check(CLI::Validator(
            [](const std::string& text) {
                char* end = nullptr;
                const double value = std::strtod(text.c_str(), &end);
                const bool usable = !text.empty() && *end == '\0' && value > 0 && value <= kMaxScale;
                return usable ? std::string() : "the scale must be a number above 0 and at most 8";
            },
            "", "scale"));
}

} // namespace widgetkit::host
