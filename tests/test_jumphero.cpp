// The jump-hero scene drawn from a fixture of solid-colour pictures: its 28 script rows frame by frame, the
// run's frame counter, the ships between and in front of the background layers, and its end.

#include "PixelSceneTest.h"
#include "scenes/CJumpHero.h"

namespace {

constexpr Rgba kBack1{30, 30, 30, 255}, kBack2{90, 90, 90, 255};
constexpr Rgba kSpawn1{255, 0, 255, 255}, kSpawn2{0, 255, 255, 255}, kSpawn3{128, 0, 0, 255},
    kSpawn4{0, 128, 0, 255};
constexpr Rgba kLeft1{255, 0, 0, 255}, kLeft2{255, 128, 0, 255}, kLeft3{128, 0, 255, 255};
constexpr Rgba kRight1{0, 255, 0, 255}, kRight2{0, 0, 255, 255}, kRight3{255, 255, 0, 255};
constexpr Rgba kShip1{255, 255, 255, 255}, kShip2{200, 150, 100, 255};

// The front layer is a band along the top, so that a ship behind it shows below the band.
constexpr int kBack2H = 40;
constexpr int kHeroW = 12, kHeroH = 32, kSpawnSize = 12, kShipW = 30, kShipH = 20;

const std::vector<FixtureImage> kImages = {
    {"data/jumphero/back1.png", 1024, 768, kBack1},
    {"data/jumphero/back2.png", 1024, kBack2H, kBack2},
    {"data/jumphero/spawn1.png", kSpawnSize, kSpawnSize, kSpawn1},
    {"data/jumphero/spawn2.png", kSpawnSize, kSpawnSize, kSpawn2},
    {"data/jumphero/spawn3.png", kSpawnSize, kSpawnSize, kSpawn3},
    {"data/jumphero/spawn4.png", kSpawnSize, kSpawnSize, kSpawn4},
    {"data/jumphero/hero_left1.png", kHeroW, kHeroH, kLeft1},
    {"data/jumphero/hero_left2.png", kHeroW, kHeroH, kLeft2},
    {"data/jumphero/hero_left3.png", kHeroW, kHeroH, kLeft3},
    {"data/jumphero/hero_right1.png", kHeroW, kHeroH, kRight1},
    {"data/jumphero/hero_right2.png", kHeroW, kHeroH, kRight2},
    {"data/jumphero/hero_right3.png", kHeroW, kHeroH, kRight3},
    {"data/jumphero/ship1.png", kShipW, kShipH, kShip1},
    {"data/jumphero/ship2.png", kShipW, kShipH, kShip2},
};

const std::vector<Rgba> kSprites = {kSpawn1, kSpawn2, kSpawn3, kSpawn4, kLeft1, kLeft2,
                                    kLeft3,  kRight1, kRight2, kRight3, kShip1, kShip2};

Box Hero(int x, int y) {
    return OnScreen(x, y, kHeroW, kHeroH);
}
Box Spawn(int x, int y) {
    return OnScreen(x, y, kSpawnSize, kSpawnSize);
}
Box Ship(int x, int y) {
    return OnScreen(x, y, kShipW, kShipH);
}

// Right of and below every sprite position of the script, and on the front layer's band.
const ScriptWatch kWatch = {kImages, kSprites, {{1000, 700, kBack1}, {1000, 5, kBack2}}};

void PlayScript(const std::vector<ScriptFrame>& frames) {
    PlayScript(std::make_unique<CJumpHero>(TestScreen()), kWatch, frames);
}

// Each shared boundary runs both rows: the later row's backgrounds cover what the earlier drew, and a moving
// row takes its start time in that same frame.
TEST(CJumpHero, PlaysItsScriptRowByRow) {
    PlayScript({
        {1000, true, false, {}}, // before the first row: the cleared screen
        {850000, true, true, {{kSpawn1, Spawn(35, 520)}}},
        {900000, true, true, {}}, // row 2 covered by row 3
        {1600000, true, true, {{kSpawn2, Spawn(35, 520)}}},
        {2350000, true, true, {{kSpawn3, Spawn(35, 520)}}},
        {3100000, true, true, {{kSpawn4, Spawn(35, 520)}}},
        {3200000, true, true, {{kRight1, Hero(46, 520)}}},
        {3700000, true, true, {{kLeft1, Hero(46, 520)}}},
        {4100000, true, true, {{kRight1, Hero(46, 520)}}},
        {4500000, true, true, {{kLeft1, Hero(46, 520)}}},
        {5200000, true, true, {{kRight1, Hero(46, 520)}}},  // row 13, then the run's first frame
        {12500000, true, true, {{kLeft2, Hero(905, 520)}}}, // the run at x = 958, covered by row 15
        {12800000, true, true, {{kLeft2, Hero(889, 420)}}}, // e = 100
        {13150000, true, true, {{kLeft3, Hero(872, 321)}}}, // row 15 at e = 216, then row 16
        {13300000, true, true, {{kLeft3, Hero(822, 337)}}}, // e = 50
        {13500000, true, true, {{kLeft2, Hero(766, 356)}}},
        {14000000, true, true, {{kLeft2, Hero(766 - 83, 356 - 55)}}}, // e = 166
        {14600000, true, true, {{kLeft3, Hero(587, 237)}}},
        {15110000, true, true, {{kLeft2, Hero(427, 290)}}},
        {15450000, true, true, {{kLeft3, Hero(319, 254)}}},
        {15700000, true, true, {{kLeft3, Hero(319 - 83, 254 + 41)}}}, // e = 83
        {15950000, true, true, {{kLeft2, Hero(159, 334)}}},
        {16750000, true, true, {{kRight3, Hero(33, 81)}}},
        {17200000, true, true, {{kRight2, Hero(166, 125)}}},
        {17300000, true, true, {{kRight2, Hero(166 + 66, 125 - 33)}}}, // e = 33
        {17500000, true, true, {{kRight3, Hero(328, 44)}}},
        {17640000, true, true, {{kRight2, Hero(448, 57)}}},
        {17740000, true, true, {{kRight2, Hero(488, 37)}}},  // e = d div 5000 = 20
        {17950000, true, true, {{kRight3, Hero(608, -23)}}}, // partly above the screen
        {18050000, true, true, {{kRight3, Hero(633, 2)}}},   // e = d div 4000 = 25
        // Row 27 first drawn 30 ms late: the ship sets out from the right edge then.
        {18460000, true, true, {{kRight1, Hero(718, 92)}}},
        // The first ship passes behind the front layer, which hides its top rows.
        {19460000, true, true, {{kRight1, Hero(718, 92)}, {kShip1, Box{24, kBack2H, 24 + kShipW - 1, 49}}}},
        {19800000, true, true, {{kLeft1, Hero(718, 92)}}}, // row 27 covered by row 28's first frame
        {20994000, true, true, {{kLeft1, Hero(718, 92)}, {kShip2, Ship(494, 24)}}}, // k = 1194
        {20995000, true, true, {{kShip2, Ship(495, 24)}}}, // k = 1195: the hero is gone
        {22499000, true, true, {}},
        {22500000, false, true, {}}, // the last frame is drawn in full
    });
}

TEST(CJumpHero, FrameAfterTheEndDrawsNothing) {
    PlayScript({{22600000, false, false, {}}});
}

TEST(CJumpHero, RunSteppedEveryFourPixels) {
    PlayScript(WalkFrames(5200000, {kRight1, kRight2, kRight3}, [](int s) { return Hero(46 + s, 520); }));
}

} // namespace
