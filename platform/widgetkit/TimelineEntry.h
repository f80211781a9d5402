#pragma once

#include "platform/foundation/Date.h"

#include <concepts>

namespace widgetkit {

// What the host needs of an entry: the date from which it is shown. Relevance is left at its default
// (none), so it is not asked for.
template <typename Entry>
concept TimelineEntry = std::copy_constructible<Entry> && requires(const Entry& entry) {
    { entry.date } -> std::convertible_to<foundation::Date>;
};

} // namespace widgetkit
