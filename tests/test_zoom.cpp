// The zoom: its places' scales and exchanges frame by frame, the chain of pictures, what lands where on the
// screen, and when the scene ends.

#include "GlTestEnv.h"
#include "SceneTicks.h"
#include "scenes/CMagnifier.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

struct DrawnLayer {
    uint32_t layer;
    float scale;
};

// One frame of the zoom's logic; returns what it drew, outer first, and whether the places exchanged.
std::vector<DrawnLayer> Frame(ZoomPlaces& places, bool* exchanged = nullptr) {
    std::vector<DrawnLayer> drawn;
    const bool moved = StepZoom(places, [&](uint32_t layer, float scale) {
        drawn.push_back({layer, scale});
    });
    if (exchanged)
        *exchanged = moved;
    return drawn;
}

void ExpectLayers(const ZoomPlaces& p, uint32_t outer, uint32_t middle, uint32_t inner) {
    EXPECT_EQ(p.outerLayer, outer);
    EXPECT_EQ(p.middleLayer, middle);
    EXPECT_EQ(p.innerLayer, inner);
}

TEST(ZoomCourse, FirstFrameAndFirstExchange) {
    ZoomPlaces places;
    std::vector<DrawnLayer> drawn = Frame(places);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].layer, 0u);
    EXPECT_FLOAT_EQ(drawn[0].scale, 1.1f);
    EXPECT_EQ(drawn[1].layer, 1u);
    EXPECT_NEAR(drawn[1].scale, 0.055, 1e-7);
    EXPECT_EQ(drawn[2].layer, 2u);
    EXPECT_NEAR(drawn[2].scale, 0.0022, 1e-9);

    bool exchanged = false;
    for (int frame = 2; frame <= 31; ++frame) {
        Frame(places, &exchanged);
        ASSERT_FALSE(exchanged) << "frame " << frame;
    }
    drawn = Frame(places, &exchanged); // frame 32
    ASSERT_TRUE(exchanged);
    EXPECT_EQ(drawn[0].layer, 0u);
    EXPECT_NEAR(drawn[0].scale, 21.11, 0.01);
    EXPECT_NEAR(drawn[1].scale, 1.0557, 1e-4);
    EXPECT_NEAR(drawn[2].scale, 0.0422, 1e-4);
    EXPECT_FLOAT_EQ(places.outerScale, drawn[1].scale);
    EXPECT_FLOAT_EQ(places.middleScale, drawn[2].scale);
    EXPECT_FLOAT_EQ(places.innerScale, 0.002f);
    ExpectLayers(places, 1, 2, 3);
}

// The middle place restarts from 0.002 at every exchange, so they come alternately 34 and 32 frames apart;
// the scene's 16.13 s at one frame per 33 ms tick are about 488 frames.
TEST(ZoomCourse, ExchangeSpacingOverTheWholeScene) {
    ZoomPlaces places;
    std::vector<int> exchangeFrames;
    for (int frame = 1; frame <= 488; ++frame) {
        bool exchanged = false;
        Frame(places, &exchanged);
        if (exchanged)
            exchangeFrames.push_back(frame);
    }
    ASSERT_EQ(exchangeFrames.size(), 14u);
    EXPECT_EQ(std::vector<int>(exchangeFrames.begin(), exchangeFrames.begin() + 5),
              (std::vector<int>{32, 66, 98, 132, 164}));
    for (size_t n = 1; n < exchangeFrames.size(); ++n)
        EXPECT_EQ(exchangeFrames[n] - exchangeFrames[n - 1], n % 2 ? 34 : 32) << "exchange " << n;
    ExpectLayers(places, 5, 6, 7);
}

// After picture 9 the chain goes on with picture 1: picture 0 is only ever the first outer picture.
TEST(ZoomCourse, ChainSkipsPictureZeroAfterNine) {
    ZoomPlaces places;
    places.outerLayer = 8, places.middleLayer = 9, places.innerLayer = 1;
    ExchangeZoomPlaces(places);
    ExpectLayers(places, 9, 1, 2);
    ExchangeZoomPlaces(places);
    ExpectLayers(places, 1, 2, 3);
    for (uint32_t layer = 0; layer < kZoomLayerCount; ++layer)
        EXPECT_EQ(NextZoomLayer(layer), layer == 9 ? 1u : layer + 1);
}

// Pictures of one colour each, full screen size, so the nesting shows as rings of colour about the centre.
Rgba PictureColour(uint32_t i) {
    return {static_cast<uint8_t>(20 * i + 10), static_cast<uint8_t>(200 - 15 * i), 90, 255};
}

class ZoomScene : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t i = 0; i < kZoomLayerCount; ++i)
            if (i != missing)
                WriteSolidPng(dir.Path("data/zoom/map" + std::to_string(i) + ".png"), 1024, 768,
                              PictureColour(i));
        ASSERT_TRUE(scene.Init());
        scene.Start();
    }
    void TearDown() override { scene.Stop(); }

    uint32_t missing = kZoomLayerCount; // a picture left out of the data directory
    FixtureDir dir;
    CMagnifier scene{TestScreen()};
    SceneTicks ticks{scene};
};

// Screen points from the centre outwards: inside the inner picture, inside the middle one, near the corner.
constexpr int kCentreX = 512, kCentreY = 384;
constexpr int kMiddleRingX = kCentreX + 20; // the inner picture is a few pixels wide, the middle one ~100
constexpr int kCornerX = 5, kCornerY = 5;

TEST_F(ZoomScene, PicturesNestAboutTheCentreAndMoveOutAtTheExchange) {
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(kCentreX, kCentreY), PictureColour(2));
    EXPECT_EQ(ReadScreenPixel(kMiddleRingX, kCentreY), PictureColour(1));
    EXPECT_EQ(ReadScreenPixel(kCornerX, kCornerY), PictureColour(0));
    for (int frame = 2; frame <= 32; ++frame)
        ASSERT_TRUE(ticks.Next());
    ExpectLayers(scene.Places(), 1, 2, 3);
    ASSERT_TRUE(ticks.Next()); // frame 33: the middle picture of before fills the screen
    EXPECT_EQ(ReadScreenPixel(kCentreX, kCentreY), PictureColour(3));
    EXPECT_EQ(ReadScreenPixel(kMiddleRingX, kCentreY), PictureColour(2));
    EXPECT_EQ(ReadScreenPixel(kCornerX, kCornerY), PictureColour(1));
}

class ZoomSceneMissingPicture : public ZoomScene {
protected:
    void SetUp() override {
        missing = 2;
        ZoomScene::SetUp();
    }
};

TEST_F(ZoomSceneMissingPicture, DrawsNothingForIt) {
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(kCentreX, kCentreY), PictureColour(1));
}

// The closing reading decides: 16.13 s goes on, the next whole millisecond ends the scene.
TEST_F(ZoomScene, EndsOnTheFirstClosingReadingPastItsLength) {
    ASSERT_TRUE(ticks.At(16130000));
    EXPECT_FALSE(ticks.At(16131000));
}

} // namespace
