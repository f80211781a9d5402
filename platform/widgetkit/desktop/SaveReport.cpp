/*
 * Turns save results into log lines, remembering the last error told so that repeats stay quiet
 * until a success clears it.
 */
#include "platform/widgetkit/desktop/SaveReport.h"

namespace widgetkit::desktop {

std::optional<std::string> SaveReport::record(const render::WriteResult& result) {
    if (result.ok()) {
        told_.reset();
        return std::nullopt;
    }
    if (told_ == result.error()) {
        return std::nullopt;
    }
    told_ = result.error();
    return "placements not saved: " + result.error() + " (tried again on the next change)";
}

} // namespace widgetkit::desktop
