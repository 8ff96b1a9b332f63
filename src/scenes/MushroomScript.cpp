#include "scenes/MushroomScript.h"

#include "scenes/PixelScene.h"

namespace {

constexpr int kGround = 520;      // design y of the hero's top edge on the ground
constexpr int kLookAroundX = 429; // where the hero stops to look around

const char* const kHeroPaths[] = {
    "data/jumphero/hero_left1.png",
    "data/jumphero/hero_right1.png",
    "data/jumphero/hero_right2.png",
    "data/jumphero/hero_right3.png",
};

constexpr uint32_t kWalkStepMicros = 8000; // one pixel every 8 ms
constexpr uint32_t kRiseStepMicros = 3000; // up one pixel every 3 ms, right one every 6 ms

} // namespace

const int kMushroomWalkSprites[kWalkFrames] = {kHeroRight1, kHeroRight2, kHeroRight3};

const ScriptRow kMushroomWalkRows[kMushroomWalkRowCount] = {
    {1500, 4300000, kWalkStepMicros, {Background(kBackground), Walk({-100, 1, 1}, kGround)}},
    {4300000, 4600000, 0, {Background(kBackground), Place(kHeroLeft1, kLookAroundX, kGround)}},
    {4600000, 4900000, 0, {Background(kBackground), Place(kHeroRight1, kLookAroundX, kGround)}},
    {4900000, 5200000, 0, {Background(kBackground), Place(kHeroLeft1, kLookAroundX, kGround)}},
    {5200000, 7400000, kWalkStepMicros, {Background(kBackground), Walk({kLookAroundX, 1, 1}, kGround)}},
    {7400000,
     7800000,
     kRiseStepMicros,
     {Background(kBackground), Place(kHeroRight2, {688, 1, 2}, {kGround, -1, 1})}},
};

void LoadMushroomSprites(GPixMap** maps, const char* background) {
    LoadPixMaps(maps, &background, 1);
    LoadPixMaps(maps + kHeroLeft1, kHeroPaths, kHeroRight3 - kHeroLeft1 + 1);
}
