// Any bytes into the snapshot decoder; what decodes must read back the same from the host's JSON form.
#include "fuzz/WidgetPipeline.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessaro::fuzz::runDecoder({reinterpret_cast<const char*>(data), size});
    return 0;
}
