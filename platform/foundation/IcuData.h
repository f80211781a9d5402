#pragma once

namespace foundation {

// Puts the program's compact ICU packages (IcuPackages.h) ahead of ICU's own data: the items every run
// reads and those of the user's languages (time and messages). A run reads a handful of ICU's items,
// scattered through its 30 MB of data, and the kernel maps 64 kB around every page read, so most of
// what ICU's data kept resident was neighbours nobody reads. Every item in the packages is a copy of
// ICU's own, byte for byte, and ICU looks up what they lack in its own data, so no text changes.
// Takes effect only before ICU has read any data: every function here that uses ICU calls it first.
// Only the first call does anything.
void useCompactIcuData();

} // namespace foundation
