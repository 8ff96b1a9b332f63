#include "scenes/CMushroom2.h"

#include "scenes/PixelScene.h"

namespace {

constexpr uint32_t kSceneEnd = 8500000;      // microseconds, on the frame's closing clock reading
constexpr uint32_t kBackgroundEnd = 7800000; // the clouds are drawn and moved up to this scene time

// Row 7: no background, the hero motionless where the rise ended.
const ScriptRow kHangingRow[] = {
    {7800000, 8500000, 0, {Place(kHeroRight2, 747, 402)}},
};

} // namespace

CMushroom2::CMushroom2(SDL_Surface* screen) : CPart(screen), script(kMushroomWalkSprites) {}

CMushroom2::~CMushroom2() {
    Release();
}

bool CMushroom2::Init() {
    LoadMushroomSprites(sprites, "data/mushroom/bg2.png");
    clouds.Init();
    return true;
}

void CMushroom2::Start() {
    StartTimer();
    StartPixelScene();
}

void CMushroom2::Stop() {
    StopPixelScene();
}

bool CMushroom2::Draw() {
    const uint32_t t = GetTime();
    script.Run(kMushroomWalkRows, t, sprites);
    script.Run(kHangingRow, t, sprites, kMushroomWalkRowCount);
    if (t <= kBackgroundEnd)
        DrawClouds();
    return GetTime() < kSceneEnd;
}

void CMushroom2::DrawClouds() {
    clouds.Draw();
}

void CMushroom2::Release() {
    ReleasePixMaps(sprites, kMushroomSprites);
    clouds.Release();
}
