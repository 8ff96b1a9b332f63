#include "gfx/Mipmaps.h"

#include <algorithm>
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

// One edge of a target pixel's box along one axis, as GLU steps it in single precision: a source pixel and
// the share of it that lies before the edge. GLU carries the share into the next pixel only once it passes
// 1, so an edge may stand at a share of 1.
struct Edge {
    int pixel = 0;
    float share = 0;
};

Edge Advance(Edge edge, float boxSide) {
    const int whole = static_cast<int>(std::floor(boxSide));
    edge.pixel += whole;
    edge.share += boxSide - whole;
    if (edge.share > 1) {
        edge.share -= 1;
        ++edge.pixel;
    }
    return edge;
}

// The share of source pixel `pixel` that the box from `low` to `high` covers along one axis.
float Weight(Edge low, Edge high, int pixel) {
    if (low.pixel == high.pixel)
        return high.share - low.share;
    if (pixel == low.pixel)
        return 1 - low.share;
    return pixel == high.pixel ? high.share : 1;
}

// GLU's box filter, step for step in single precision so that every byte comes out as GLU's: each target
// pixel is the mean of the source pixels its box covers, each weighted by the share of it covered, cut to a
// whole byte. Rounding depends on the order of the sums, so they come in GLU's order: a box of one row or
// one column row by row; a larger one by its first and last rows, the edge columns between them, then the
// inside.
Pixels Scale(const uint8_t* source, int width, int height, int channels, int toWidth, int toHeight) {
    Pixels target(static_cast<size_t>(toWidth) * toHeight * channels);
    const float boxWidth = static_cast<float>(width) / toWidth;
    const float boxHeight = static_cast<float>(height) / toHeight;
    const float area = boxWidth * boxHeight;
    float totals[4];
    // The last box's right edge may name the pixel past a row's end, at a share of 0: it adds nothing.
    const auto valueAt = [&](int x, int y, int c) {
        return x < width ? source[(static_cast<size_t>(y) * width + x) * channels + c] : 0;
    };
    const auto add = [&](int x, int y, float weight) {
        for (int c = 0; c < channels; ++c)
            totals[c] += valueAt(x, y, c) * weight;
    };
    Edge top, bottom = Advance(top, boxHeight);
    for (int ty = 0; ty < toHeight; ++ty) {
        // GLU keeps each box's last row inside the picture this way. Where the height stays as it is, the
        // last box then spans nothing and the last row comes out black: so it does here, as natively.
        bottom.pixel = std::min(bottom.pixel, height - 1);
        Edge left, right = Advance(left, boxWidth);
        const auto addRow = [&](int y) {
            const float rowWeight = Weight(top, bottom, y);
            for (int x = left.pixel; x <= right.pixel; ++x)
                add(x, y, rowWeight * Weight(left, right, x));
        };
        for (int tx = 0; tx < toWidth; ++tx) {
            std::fill(totals, totals + 4, 0.0f);
            if (top.pixel == bottom.pixel || left.pixel == right.pixel) {
                for (int y = top.pixel; y <= bottom.pixel; ++y)
                    addRow(y);
            } else {
                addRow(top.pixel);
                addRow(bottom.pixel);
                for (int y = top.pixel + 1; y < bottom.pixel; ++y)
                    for (int c = 0; c < channels; ++c)
                        totals[c] += valueAt(left.pixel, y, c) * (1 - left.share) +
                                     valueAt(right.pixel, y, c) * right.share;
                for (int y = top.pixel + 1; y < bottom.pixel; ++y)
                    for (int x = left.pixel + 1; x < right.pixel; ++x)
                        add(x, y, 1);
            }
            uint8_t* out = &target[(static_cast<size_t>(ty) * toWidth + tx) * channels];
            for (int c = 0; c < channels; ++c)
                out[c] = static_cast<uint8_t>(totals[c] / area);
            left = right;
            right = Advance(right, boxWidth);
        }
        top = bottom;
        bottom = Advance(bottom, boxHeight);
    }
    return target;
}

// GLU's next level: each pixel the rounded mean of the 2x2 block above it; once a side is 1, the mean of the
// two pixels above it cut to a whole byte, as GLU halves a single row or column.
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
                                           : (p[0] + p[stepX + stepY]) * 2u;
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
    const auto* source = static_cast<const uint8_t*>(rows);
    // A picture with power-of-two sides is its own first level, as in GLU.
    Pixels level = levelWidth == width && levelHeight == height
                       ? Pixels(source, source + static_cast<size_t>(width) * height * channels)
                       : Scale(source, width, height, channels, levelWidth, levelHeight);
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
