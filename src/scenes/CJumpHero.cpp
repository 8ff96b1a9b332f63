#include "scenes/CJumpHero.h"

#include "scenes/PixelScene.h"

namespace {

constexpr uint32_t kSceneEnd = 22500000; // microseconds, on the frame's closing clock reading

const char* const kSpritePaths[CJumpHero::kSpriteCount] = {
    "data/jumphero/back1.png",       "data/jumphero/back2.png",       "data/jumphero/spawn1.png",
    "data/jumphero/spawn2.png",      "data/jumphero/spawn3.png",      "data/jumphero/spawn4.png",
    "data/jumphero/hero_left1.png",  "data/jumphero/hero_left2.png",  "data/jumphero/hero_left3.png",
    "data/jumphero/hero_right1.png", "data/jumphero/hero_right2.png", "data/jumphero/hero_right3.png",
    "data/jumphero/ship1.png",       "data/jumphero/ship2.png",
};

const int kRunSprites[kWalkFrames] = {CJumpHero::kHeroRight1, CJumpHero::kHeroRight2, CJumpHero::kHeroRight3};

using S = CJumpHero::Sprite;
constexpr int kGround = 520;               // design y of the hero's top edge on the ground
constexpr int kSpawnX = 35, kHeroX = 46;   // the spawn frames are wider than the hero
constexpr int kPerchX = 718, kPerchY = 92; // where the climb ends
constexpr uint32_t kRunStepMicros = 8000;  // one pixel every 8 ms
constexpr uint32_t kJumpStepMicros = 3000; // most jumps: one step every 3 ms
constexpr uint32_t kShipStepMicros = 1000; // the ships: one pixel every millisecond
constexpr uint32_t kHeroLeavesStep = 1195; // the hero is gone from this step of the second ship's row

// Draws both background layers, then `layer`.
constexpr ScriptRow Row(uint32_t from, uint32_t to, uint32_t stepMicros, ScriptLayer layer = {}) {
    return {from, to, stepMicros, {Background(S::kBack1), Background(S::kBack2), layer}};
}

const ScriptRow kRows[] = {
    // The hero materialises and looks around.
    Row(1500, 800000, 0),
    Row(800000, 900000, 0, Place(S::kSpawn1, kSpawnX, kGround)),
    Row(900000, 1550000, 0),
    Row(1550000, 1650000, 0, Place(S::kSpawn2, kSpawnX, kGround)),
    Row(1650000, 2300000, 0),
    Row(2300000, 2400000, 0, Place(S::kSpawn3, kSpawnX, kGround)),
    Row(2400000, 3050000, 0),
    Row(3050000, 3200000, 0, Place(S::kSpawn4, kSpawnX, kGround)),
    Row(3200000, 3600000, 0, Place(S::kHeroRight1, kHeroX, kGround)),
    Row(3600000, 4000000, 0, Place(S::kHeroLeft1, kHeroX, kGround)),
    Row(4000000, 4400000, 0, Place(S::kHeroRight1, kHeroX, kGround)),
    Row(4400000, 4800000, 0, Place(S::kHeroLeft1, kHeroX, kGround)),
    Row(4800000, 5200000, 0, Place(S::kHeroRight1, kHeroX, kGround)),
    // The run.
    Row(5200000, 12500000, kRunStepMicros, Walk({kHeroX, 1, 1}, kGround)),
    // The jumps: leftwards up the screen, then rightwards to the perch.
    Row(12500000, 13150000, kJumpStepMicros, Place(S::kHeroLeft2, {905, -1, 6}, {520, -1, 1})),
    Row(13150000, 13500000, kJumpStepMicros, Place(S::kHeroLeft3, {872, -1, 1}, {321, 1, 3})),
    Row(13500000, 14600000, kJumpStepMicros, Place(S::kHeroLeft2, {766, -1, 2}, {356, -1, 3})),
    Row(14600000, 15110000, kJumpStepMicros, Place(S::kHeroLeft3, {587, -1, 1}, {237, 1, 3})),
    Row(15110000, 15450000, kJumpStepMicros, Place(S::kHeroLeft2, {427, -1, 1}, {290, -1, 3})),
    Row(15450000, 15950000, kJumpStepMicros, Place(S::kHeroLeft3, {319, -1, 1}, {254, 1, 2})),
    Row(15950000, 16750000, kJumpStepMicros, Place(S::kHeroLeft2, {159, -1, 2}, {334, -1, 1})),
    Row(16750000, 17200000, kJumpStepMicros, Place(S::kHeroRight3, {33, 1, 1}, {81, 1, 3})),
    Row(17200000, 17500000, kJumpStepMicros, Place(S::kHeroRight2, {166, 2, 1}, {125, -1, 1})),
    Row(17500000, 17640000, kJumpStepMicros, Place(S::kHeroRight3, {328, 3, 1}, {44, 1, 3})),
    Row(17640000, 17950000, 5000, Place(S::kHeroRight2, {448, 2, 1}, {57, -1, 1})),
    Row(17950000, 18430000, 4000, Place(S::kHeroRight3, {608, 1, 1}, {-23, 1, 1})),
    // The first ship passes between the background layers, right to left, while the hero faces right.
    {18430000,
     19800000,
     kShipStepMicros,
     {Background(S::kBack1), Place(S::kShip1, {1024, -1, 1}, Still(30)), Background(S::kBack2),
      Place(S::kHeroRight1, kPerchX, kPerchY)}},
    // The second ship passes in front, left to right; the hero faces left, then is gone.
    {19800000,
     22500000,
     kShipStepMicros,
     {Background(S::kBack1), Background(S::kBack2),
      Place(S::kHeroLeft1, Still(kPerchX), Still(kPerchY), kHeroLeavesStep),
      Place(S::kShip2, {-700, 1, 1}, Still(24))}},
};

} // namespace

CJumpHero::CJumpHero(SDL_Surface* screen) : CPart(screen), script(kRunSprites) {}

CJumpHero::~CJumpHero() {
    Release();
}

bool CJumpHero::Init() {
    LoadPixMaps(sprites, kSpritePaths, kSpriteCount);
    return true;
}

void CJumpHero::Start() {
    StartTimer();
    StartPixelScene();
}

void CJumpHero::Stop() {
    StopPixelScene();
}

bool CJumpHero::Draw() {
    script.Run(kRows, GetTime(), sprites);
    return GetTime() < kSceneEnd;
}

void CJumpHero::Release() {
    ReleasePixMaps(sprites, kSpriteCount);
}
