#pragma once

#include <string_view>

namespace tessaro::fuzz {

// The whole road of a widget.json's bytes: decoded as the loader decodes them; when that gives a
// snapshot, every widget in every family laid out to its display list, which is then played to PNG and
// to SVG. Returns whether the bytes decoded. Shared by the pipeline fuzzer and the tests that replay
// its corpus and findings.
bool runWidgetPipeline(std::string_view bytes);

// Decodes the bytes; a snapshot that decodes is written in the host's JSON form and decoded again,
// which must give the same snapshot (its date to the millisecond, as that form keeps it). Returns whether the
// bytes decoded; a round trip that differs aborts.
bool runDecoder(std::string_view bytes);

} // namespace tessaro::fuzz
