// The browser build's mipmap chain against the GL utility library's own, level by level and byte for byte:
// the show's mipmapped pictures are scaled to power-of-two sides and halved down to 1x1 by it.

#include "GlTestEnv.h"
#include "gfx/Mipmaps.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    GLenum format;
    int block; // side of the squares of one colour it is painted in; 1: noise
};

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

// Sides that are powers of two (the picture is its own first level), that are not (scaled first: up, down,
// or one side kept), that reach 1 long before the other, and the show's own pictures' sizes. Noise tries
// every rounding; flat squares make the sums that should come out whole, as in the show's pixel art.
const Picture kPictures[] = {
    {"Noise100x37", 100, 37, GL_RGB, 1}, // its last levels are single rows
    {"Noise256x1", 256, 1, GL_RGBA, 1},
    {"Noise1x64", 1, 64, GL_RGB, 1},
    {"Noise64x64", 64, 64, GL_RGBA, 1},
    {"Noise1x1", 1, 1, GL_RGB, 1},
    {"Noise3x5", 3, 5, GL_RGBA, 1},
    {"Noise45x200", 45, 200, GL_RGBA, 1},
    {"Noise1023x1000", 1023, 1000, GL_RGB, 1},  // box shares fine enough for single precision to round
    {"Noise64x90", 64, 90, GL_RGBA, 1},         // the width stays, boxes three rows high
    {"Noise700x2", 700, 2, GL_RGB, 1},          // the height stays: GLU's scaling leaves the last row black
    {"Blocks132x108", 132, 108, GL_RGBA, 4},    // the finding scene's picture
    {"Blocks1024x768", 1024, 768, GL_RGB, 8},   // the credits' background
    {"Blocks512x128", 512, 128, GL_RGBA, 8},    // a credit
    {"Blocks1024x1024", 1024, 1024, GL_RGB, 8}, // the metaballs' background
    {"Blocks999x999", 999, 999, GL_RGBA, 5},    // whole sums that single precision brings just below
};

// Tight rows of `picture`'s size and format, from a fixed seed.
std::vector<uint8_t> Paint(const Picture& picture) {
    const int channels = picture.format == GL_RGBA ? 4 : 3;
    std::mt19937 random(picture.width * 1000 + picture.height);
    std::vector<uint8_t> colours(static_cast<size_t>(picture.width) * picture.height * channels);
    for (uint8_t& byte : colours)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> rows(colours.size());
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int blockX = x / picture.block * picture.block,
                          blockY = y / picture.block * picture.block;
                rows[(static_cast<size_t>(y) * picture.width + x) * channels + c] =
                    colours[(static_cast<size_t>(blockY) * picture.width + blockX) * channels + c];
            }
    return rows;
}

struct Level {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Every level of a texture built by `build`, as the GL holds it.
template <class Build> std::vector<Level> BuildLevels(Build&& build) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    build();
    std::vector<Level> levels;
    for (int index = 0;; ++index) {
        Level level;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_WIDTH, &level.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_HEIGHT, &level.height);
        if (level.width == 0 || level.height == 0)
            break;
        level.rgba.resize(static_cast<size_t>(level.width) * level.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
        levels.push_back(level);
    }
    glDeleteTextures(1, &texture);
    return levels;
}

class BrowserMipmaps : public ::testing::TestWithParam<Picture> {};

TEST_P(BrowserMipmaps, AreTheGlUtilityLibrarysByteForByte) {
    const Picture& picture = GetParam();
    const std::vector<uint8_t> rows = Paint(picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // as the show uploads every picture
    const std::vector<Level> expected = BuildLevels([&] {
        ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, picture.format, picture.width, picture.height,
                                    picture.format, GL_UNSIGNED_BYTE, rows.data()),
                  0);
    });
    const std::vector<Level> built =
        BuildLevels([&] { BuildMipmaps(picture.format, picture.width, picture.height, rows.data()); });
    ASSERT_EQ(built.size(), expected.size()) << "levels";
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        const Level &want = expected[index], &got = built[index];
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        int differing = 0, largest = 0;
        size_t first = 0;
        for (size_t i = 0; i < want.rgba.size(); ++i) {
            const int difference = std::abs(got.rgba[i] - want.rgba[i]);
            if (difference != 0 && differing++ == 0)
                first = i;
            largest = std::max(largest, difference);
        }
        EXPECT_EQ(differing, 0) << "bytes differ, by up to " << largest << "; the first at ("
                                << first / 4 % want.width << ", " << first / 4 / want.width << ") channel "
                                << first % 4 << ": " << int(got.rgba[first]) << " for "
                                << int(want.rgba[first]);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrowserMipmaps, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
