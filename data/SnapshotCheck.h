#pragma once

#include "data/Snapshot.h"
#include "platform/foundation/Bundle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessaro {

// One step of finding, reading and decoding "widget.json", as a person setting up the companion
// application needs to see it: "container" and "/home/u/.local/share/group-containers/group.x".
struct CheckStep {
    std::string name; // bundle, setting, entitlement, container, file, contents
    bool ok = false;
    std::string detail;
};

// Where a file that does not decode first breaks the rules: "updatedAt", "a date needs fractional
// seconds", line 3, column 16 (lines and columns count from 1; columns in characters).
struct FileFault {
    std::string path; // empty when the fault is in the text itself, not in a value
    std::string reason;
    std::size_t offset = 0; // in bytes
    std::size_t line = 1;
    std::size_t column = 1;
};

// What the widgets would see, step by step, up to the first step that fails. `shows` is true exactly
// when the loader would give a snapshot, so the widgets show the file's figures.
struct SnapshotCheck {
    std::vector<CheckStep> steps;
    std::optional<FileFault> fault;
    bool shows = false;
};

// Goes the loader's way (the same lookups, read and decoder, in the same order) and says at each step
// what it found, and why the way ends where it does. The widgets never call this: they stay silent.
SnapshotCheck checkSnapshot(const std::optional<foundation::Bundle>& bundle);

// The decoder's verdict on bytes meant for widget.json, with the place of its first fault: the
// contents step of checkSnapshot, for text that is not (yet) in the container.
std::variant<Snapshot, FileFault> checkSnapshotContents(std::string_view contents);

// A fault as the contents line says it: "updatedAt: a date needs fractional seconds, line 3, column 16".
std::string describeFault(const FileFault& fault);

// Line and column (from 1; columns count characters, not bytes) of byte `offset` in `text`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset);

} // namespace tessaro
