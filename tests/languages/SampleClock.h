#pragma once

// The widgets' clock in these tests. The built-in sample is made once per process, "updated" at the
// clock of its first use, so every suite that draws it makes it first, 1 hr, 10 min before this clock:
// whichever suite runs first, the footers read the same.

#include "data/Snapshot.h"
#include "platform/foundation/Date.h"

namespace tessaro::testing {

inline const foundation::Date kNow =
    foundation::Date::fromMillisecondsSince1970(1'792'056'600'000); // 2026-10-15T09:30Z

inline void makeSampleBeforeNow() {
    foundation::fixClock(kNow.addingTimeInterval(-4200));
    (void)Snapshot::preview();
}

} // namespace tessaro::testing
