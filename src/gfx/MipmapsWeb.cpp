#include "gfx/Mipmaps.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

// GLU's choice of side: the power of two nearest to `side` (3 goes to 4, 6 to 8, 768 to 1024).
int NearestPowerOfTwo(int side) {
    int power = 1;
    for (unsigned rest = static_cast<unsigned>(side); rest > 1; rest >>= 1) {
        if (rest == 3)
            return power * 4;
        power *= 2;
    }
    return power;
}

// The share of the source span [low, high) that source pixel `index` covers.
double Overlap(int index, double low, double high) {
    return std::fmax(0.0, std::fmin(high, index + 1.0) - std::fmax(low, static_cast<double>(index)));
}

// GLU's box filter: each target pixel is the area-weighted mean of the source pixels its box covers, cut to
// a whole byte.
Pixels Scale(const uint8_t* source, int width, int height, int channels, int toWidth, int toHeight) {
    Pixels target(static_cast<size_t>(toWidth) * toHeight * channels);
    const double boxWidth = static_cast<double>(width) / toWidth;
    const double boxHeight = static_cast<double>(height) / toHeight;
    for (int ty = 0; ty < toHeight; ++ty) {
        const double y0 = ty * boxHeight, y1 = y0 + boxHeight;
        for (int tx = 0; tx < toWidth; ++tx) {
            const double x0 = tx * boxWidth, x1 = x0 + boxWidth;
            double totals[4] = {0, 0, 0, 0};
            for (int sy = static_cast<int>(y0); sy < height && sy < y1; ++sy) {
                const double wy = Overlap(sy, y0, y1);
                for (int sx = static_cast<int>(x0); sx < width && sx < x1; ++sx) {
                    const double weight = wy * Overlap(sx, x0, x1);
                    const uint8_t* pixel = source + (static_cast<size_t>(sy) * width + sx) * channels;
                    for (int c = 0; c < channels; ++c)
                        totals[c] += pixel[c] * weight;
                }
            }
            uint8_t* out = &target[(static_cast<size_t>(ty) * toWidth + tx) * channels];
            for (int c = 0; c < channels; ++c)
                out[c] = static_cast<uint8_t>(totals[c] / (boxWidth * boxHeight));
        }
    }
    return target;
}

// GLU's next level: each pixel the rounded mean of the 2x2 (or, once a side is 1, 2x1) block above it.
Pixels Halve(const Pixels& source, int width, int height, int channels) {
    const int toWidth = width > 1 ? width / 2 : 1;
    const int toHeight = height > 1 ? height / 2 : 1;
    const int stepX = width > 1 ? channels : 0;
    const size_t stepY = height > 1 ? static_cast<size_t>(width) * channels : 0;
    Pixels target(static_cast<size_t>(toWidth) * toHeight * channels);
    const bool block = stepX != 0 && stepY != 0;
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x) {
            const size_t at =
                ((height > 1 ? 2 * y : y) * static_cast<size_t>(width) + (width > 1 ? 2 * x : x)) * channels;
            for (int c = 0; c < channels; ++c) {
                const uint8_t* p = &source[at + c];
                const unsigned sum = block ? p[0] + p[stepX] + p[stepY] + p[stepY + stepX] + 2u
                                           : (p[0] + p[stepX + stepY] + 1u) * 2u;
                target[(static_cast<size_t>(y) * toWidth + x) * channels + c] = static_cast<uint8_t>(sum / 4);
            }
        }
    return target;
}

} // namespace

void BuildMipmaps(GLenum format, int width, int height, const void* rows) {
    const int channels = format == GL_RGBA ? 4 : 3;
    int levelWidth = NearestPowerOfTwo(width);
    int levelHeight = NearestPowerOfTwo(height);
    Pixels level = Scale(static_cast<const uint8_t*>(rows), width, height, channels, levelWidth, levelHeight);
    for (int index = 0;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, format, levelWidth, levelHeight, 0, format, GL_UNSIGNED_BYTE,
                     level.data());
        if (levelWidth == 1 && levelHeight == 1)
            return;
        level = Halve(level, levelWidth, levelHeight, channels);
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
    }
}
