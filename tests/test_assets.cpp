// The pictures in data/: every one that a sprite scene loads is there and decodes at the size and with the
// channels that the picture generator (tools/assets) makes it.

#include "gfx/ImageFile.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace {

struct Picture {
    const char* path; // below data/
    int w, h;
    int channels; // 3: opaque RGB, 4: RGBA with transparency
};

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// Sizes from tools/assets/layout.py: the hero 48x64, the spawn light 72x64, words 1024 wide.
const Picture kSpriteScenePictures[] = {
    {"mushroom/bg1.png", kScreenW, kScreenH, 3},
    {"mushroom/bg2.png", kScreenW, kScreenH, 3},
    {"mushroom/cloud1.png", 128, 56, 4},
    {"mushroom/cloud2.png", 96, 44, 4},
    {"jumphero/back1.png", kScreenW, kScreenH, 3},
    {"jumphero/back2.png", kScreenW, kScreenH, 4},
    {"jumphero/ship1.png", 192, 72, 4},
    {"jumphero/ship2.png", 320, 176, 4},
    {"jumphero/hero_left1.png", 48, 64, 4},
    {"jumphero/hero_left2.png", 48, 64, 4},
    {"jumphero/hero_left3.png", 48, 64, 4},
    {"jumphero/hero_right1.png", 48, 64, 4},
    {"jumphero/hero_right2.png", 48, 64, 4},
    {"jumphero/hero_right3.png", 48, 64, 4},
    {"jumphero/spawn1.png", 72, 64, 4},
    {"jumphero/spawn2.png", 72, 64, 4},
    {"jumphero/spawn3.png", 72, 64, 4},
    {"jumphero/spawn4.png", 72, 64, 4},
    {"title_end/bg.png", kScreenW, kScreenH, 3},
    {"title_end/find.png", kScreenW, 208, 4},
    {"title_end/the.png", kScreenW, 116, 4},
    {"title_end/vrolp.png", kScreenW, 284, 4},
    {"title_end/end.png", kScreenW, 336, 4},
    {"title_end/00.png", kScreenW, 412, 4},
    {"finding/bg.png", kScreenW, kScreenH, 3},
    {"finding/OO.png", 132, 108, 4},
    {"finding/hero_right_1.png", 4 * 96, 64, 4}, // four frames 96 wide: square pixels at 0.25 units
    {"finding/spawn.png", 8 * 48, 96, 4},        // eight frames 48 wide: square pixels at 0.125 units
};

// Sizes from tools/assets/textures: quads sized from their pictures fill the screen at 1024x768, the
// mipmapped tiles are powers of two, the zoom pictures 1 to 9 fade out at their edges.
const Picture kTexturePictures[] = {
    {"zoom/map0.png", kScreenW, kScreenH, 3},
    {"zoom/map1.png", kScreenW, kScreenH, 4},
    {"zoom/map2.png", kScreenW, kScreenH, 4},
    {"zoom/map3.png", kScreenW, kScreenH, 4},
    {"zoom/map4.png", kScreenW, kScreenH, 4},
    {"zoom/map5.png", kScreenW, kScreenH, 4},
    {"zoom/map6.png", kScreenW, kScreenH, 4},
    {"zoom/map7.png", kScreenW, kScreenH, 4},
    {"zoom/map8.png", kScreenW, kScreenH, 4},
    {"zoom/map9.png", kScreenW, kScreenH, 4},
    {"credits/bg.png", kScreenW, kScreenH, 3},
    {"credits/cat.png", 128, 128, 4},
    {"credits/ship.png", 128, 64, 4},
    {"credits/01.png", 512, 128, 4},
    {"credits/02.png", 512, 128, 4},
    {"credits/03.png", 512, 128, 4},
    {"credits/04.png", 512, 128, 4},
    {"credits/05.png", 512, 128, 4},
    {"credits/06.png", 512, 128, 4},
    {"credits/07.png", 512, 128, 4},
    {"credits/08.png", 512, 128, 4},
    {"credits/09.png", 512, 128, 4},
    {"credits/10.png", 512, 128, 4},
    {"credits/11.png", 512, 128, 4},
    {"credits/12.png", 512, 128, 4},
    {"tunnel.png", 512, 512, 3},
    {"metavrolp/bg.png", 1024, 1024, 3},
    {"metavrolp/metaball.png", 256, 256, 3},
    {"metavrolp/door_left.png", kScreenW, kScreenH, 4},
    {"metavrolp/door_right.png", kScreenW, kScreenH, 4},
};

} // namespace

// Decoded as the file stands (no conversion), so a paletted or 16-bit file would show here.
template <size_t N> void ExpectDecodesAtSizes(const Picture (&pictures)[N]) {
    for (const Picture& p : pictures) {
        const std::string path = std::string(DATA_DIR) + "/" + p.path;
        SDL_Surface* surface = IMG_Load(path.c_str());
        ASSERT_NE(surface, nullptr) << path << ": " << SDL_GetError();
        EXPECT_EQ(surface->w, p.w) << path;
        EXPECT_EQ(surface->h, p.h) << path;
        EXPECT_EQ(surface->format->BytesPerPixel, p.channels) << path;
        EXPECT_TRUE(IsByteOrderRGBOrRGBA(surface)) << path;
        SDL_FreeSurface(surface);
    }
}

TEST(Assets, SpriteScenePicturesDecodeAtTheirSizes) {
    ExpectDecodesAtSizes(kSpriteScenePictures);
}

TEST(Assets, TexturePicturesDecodeAtTheirSizes) {
    ExpectDecodesAtSizes(kTexturePictures);
}
