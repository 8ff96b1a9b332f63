/*
 * Plays one timeline from two row tables: the walk shared with the other mushroom scene, then the
 * landing and the spawn flashes. Init fills the sprite slots that both tables index, so it has to
 * come before Draw. Each Draw hands one clock reading to both tables and then lays the clouds on
 * top, since without a depth test the later drawing covers the earlier.
 */
#include "scenes/CMushroom1.h"

#include "scenes/PixelScene.h"

namespace {

constexpr uint32_t kSceneEnd = 10500000;   // microseconds, on the frame's closing clock reading
// The fall lasts 0.5 s, so at most 125 steps: x goes from 747 to 872 and y from 402 to 402 + 125 /
// 4 = 433.
constexpr uint32_t kFallStepMicros = 4000; // right one pixel every 4 ms, down one for every four right
constexpr int kSpawnX = 820, kSpawnY = 424;

const char* const kSpawnPaths[] = {
    "data/jumphero/spawn1.png",
    "data/jumphero/spawn2.png",
    "data/jumphero/spawn3.png",
    "data/jumphero/spawn4.png",
};

} // namespace

// Rows 7 to 14: the hero comes down, then the spawn frames flash a tenth of a second each.
const ScriptRow CMushroom1::kLandingRows[] = {
    {7800000,
     8300000,
     kFallStepMicros,
     {Background(kBackground), Place(kHeroRight3, {747, 1, 1}, {402, 1, 4})}},
    {8300000, 8400000, 0, {Background(kBackground), Place(kSpawn1, kSpawnX, kSpawnY)}},
    {8400000, 9000000, 0, {Background(kBackground)}},
    {9000000, 9100000, 0, {Background(kBackground), Place(kSpawn2, kSpawnX, kSpawnY)}},
    {9100000, 9700000, 0, {Background(kBackground)}},
    {9700000, 9800000, 0, {Background(kBackground), Place(kSpawn3, kSpawnX, kSpawnY)}},
    {9800000, 10400000, 0, {Background(kBackground)}},
    {10400000, 10500000, 0, {Background(kBackground), Place(kSpawn4, kSpawnX, kSpawnY)}},
};

CMushroom1::CMushroom1(SDL_Surface* screen) : CPart(screen), script(kMushroomWalkSprites) {}

CMushroom1::~CMushroom1() {
    Release();
}

bool CMushroom1::Init() {
    LoadMushroomSprites(sprites, "data/mushroom/bg1.png");
    // The spawn pictures follow the shared sprites, so the hero's slots keep their numbers.
    LoadPixMaps(sprites + kSpawn1, kSpawnPaths, 4);
    clouds.Init();
    return true;
}

void CMushroom1::Start() {
    StartTimer();
    StartPixelScene();
}

void CMushroom1::Stop() {
    StopPixelScene();
}

bool CMushroom1::Draw() {
    const uint32_t t = GetTime();
    script.Run(kMushroomWalkRows, t, sprites);
    // Numbering these rows from 6 keeps their started flags apart from those of the walk rows.
    script.Run(kLandingRows, t, sprites, kMushroomWalkRowCount);
    DrawClouds();
    return GetTime() < kSceneEnd;
}

void CMushroom1::DrawClouds() {
    clouds.Draw();
}

void CMushroom1::Release() {
    ReleasePixMaps(sprites, kSpriteCount);
    clouds.Release();
}
