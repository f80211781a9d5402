#pragma once

#include "platform/render/PngEncoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace render::testing {

// An image in Cairo's layout, its rows padded past their pixels as Cairo may pad them, and the padding
// filled with a byte no pixel here has: an encoder that reads past a row's pixels shows it.
struct PaddedImage {
    int width;
    int height;
    int stride;
    std::vector<unsigned char> data;

    PaddedImage(int w, int h)
        : width(w), height(h), stride(w * 4 + 12), data(static_cast<std::size_t>(stride * h), 0xAB) {}

    void set(int x, int y, std::uint32_t argb) {
        std::memcpy(data.data() + static_cast<std::size_t>(y * stride + x * 4), &argb, 4);
    }
    PremultipliedArgbImage view() const { return {data.data(), width, height, stride}; }
    PremultipliedArgbImage rows(int first, int count) const {
        return {data.data() + static_cast<std::size_t>(first * stride), width, count, stride};
    }
};

} // namespace render::testing
