/*
 * Compares a rendered reference with a screen picture pixel by pixel. Each reference pixel is
 * first blended over the ground colour, then checked against the screen pixel at the given offset,
 * and the count of misses becomes a share of the reference's size.
 */
#include "tests/desktop/ScreenMatch.h"

#include <algorithm>
#include <cstdlib>

namespace tessaro::desktop_testing {

namespace {

constexpr int kChannelTolerance = 32;

} // namespace

std::uint32_t over(std::uint32_t top, std::uint32_t ground) {
    const std::uint32_t alpha = top >> 24;
    std::uint32_t result = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        // The top pixel is premultiplied, so only the ground is scaled: a top channel of 128 at
        // alpha 128 over 255 gives 128 + 255 * 127 / 255 = 255. The cap below keeps a larger sum
        // from spilling into the next channel.
        const std::uint32_t value =
            ((top >> shift) & 0xFF) + ((ground >> shift) & 0xFF) * (255 - alpha) / 255;
        result |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return result;
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance) {
            return false;
        }
    }
    return true;
}

std::uint32_t desktopGround(const render::testing::DecodedImage& screen) {
    return screen.at(screen.width - 1, screen.height - 1);
}

std::size_t differingPixels(const render::testing::DecodedImage& screen,
                            const render::testing::DecodedImage& reference, int left, int top,
                            std::uint32_t ground) {
    std::size_t differing = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const int sx = left + x;
            const int sy = top + y;
            // The bounds come first, so at() is never asked for a pixel outside the screen.
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height ||
                !near(screen.at(sx, sy), over(reference.at(x, y), ground))) {
                ++differing;
            }
        }
    }
    return differing;
}

double mismatch(const render::testing::DecodedImage& screen, const render::testing::DecodedImage& reference,
                int left, int top, std::uint32_t ground) {
    return reference.pixels.empty() ? 1.0
                                    : double(differingPixels(screen, reference, left, top, ground)) /
                                          double(reference.pixels.size());
}

} // namespace tessaro::desktop_testing
