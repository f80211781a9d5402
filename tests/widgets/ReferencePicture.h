#pragma once

#include <filesystem>

namespace tessaro::testing {

// Compares the picture at `drawn` with the committed one at `reference`. A pixel differs when a channel
// moves by more than 32; the picture fails when more than 0.2 % of its pixels differ: a font-library
// patch release shading an edge differently passes, a wrong colour, weight, size or position does not.
// A failing picture is copied to <bin>/widget-failures/`failedAs`. With TESSARO_UPDATE_REFERENCES=1 the
// reference is rewritten instead and the test skipped; look at every one before committing it.
void expectMatchesReference(const std::filesystem::path& drawn, const std::filesystem::path& reference,
                            const std::filesystem::path& failedAs);

} // namespace tessaro::testing
