// Any bytes through the whole road: decoder, every widget in every family, layout, display list, PNG and
// SVG.
#include "fuzz/WidgetPipeline.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessaro::fuzz::runWidgetPipeline({reinterpret_cast<const char*>(data), size});
    return 0;
}
