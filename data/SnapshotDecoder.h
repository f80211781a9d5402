#pragma once

#include "data/DecodingError.h"
#include "data/Snapshot.h"
#include "platform/foundation/Date.h"

#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace tessaro {

// Turns the text of a date value ("updatedAt") into a point in time, or nothing when it does not parse.
using DateReader = std::function<std::optional<foundation::Date>(std::string_view)>;

// Decodes the bytes of "widget.json" into a complete Snapshot, or says why not. Strict: one JSON text
// (RFC 8259, UTF-8) whose top level is an object with the record's keys, matched exactly; every value
// of the required type (numbers only as JSON numbers, booleans only as true/false, null only for
// "budget"); unknown keys ignored at every level. The first fault ends decoding and nothing of it is
// kept. Choices on the open points: a key that the reader reads given twice in one object is a fault
// (the file is ambiguous); a number beyond the double range anywhere is a fault; a byte-order mark at
// the start is skipped; a NUL byte anywhere is a fault.
//
// Memory stays proportional to what the snapshot keeps: values of unknown keys are skipped without
// being built, however deeply they nest.
std::variant<Snapshot, DecodingError> decodeSnapshot(std::string_view json, const DateReader& readDate);

// The same decoding, telling also where the fault lies in `json`.
std::variant<Snapshot, LocatedDecodingError> decodeSnapshotLocated(std::string_view json,
                                                                   const DateReader& readDate);

} // namespace tessaro
