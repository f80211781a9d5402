#pragma once

#include "platform/render/WriteResult.h"

#include <optional>
#include <string>

namespace widgetkit::desktop {

// What the log says of saving the placements. Every change saves again, so a folder that stays read-only
// fails on every change: each cause is told once, until a save works again or the cause changes.
class SaveReport {
public:
    // The line to log for this save's result, if it tells something new.
    std::optional<std::string> record(const render::WriteResult& result);
    // Whether the last save failed.
    bool failing() const { return told_.has_value(); }

private:
    std::optional<std::string> told_;
};

} // namespace widgetkit::desktop
