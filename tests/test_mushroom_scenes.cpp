// The two mushroom scenes drawn from a fixture of solid-colour pictures: the script rows frame by frame, the
// walk, the clouds and their random draws, and the end of each scene.

#include "PixelSceneTest.h"
#include "driver/Show.h"
#include "scenes/CMushroom1.h"
#include "scenes/CMushroom2.h"

#include <cstdlib>

namespace {

constexpr Rgba kBg1{20, 40, 60, 255}, kBg2{60, 40, 20, 255};
constexpr Rgba kLeft1{255, 0, 0, 255}, kRight1{0, 255, 0, 255}, kRight2{0, 0, 255, 255},
    kRight3{255, 255, 0, 255};
constexpr Rgba kSpawn1{255, 0, 255, 255}, kSpawn2{0, 255, 255, 255}, kSpawn3{128, 0, 0, 255},
    kSpawn4{0, 128, 0, 255};
constexpr Rgba kCloud1{250, 250, 250, 255}, kCloud2{200, 200, 200, 255};

// The hero is wider than its walk-in offset, so its first steps show at the left edge.
constexpr int kHeroW = 128, kHeroH = 16, kSpawnSize = 12;
constexpr int kCloud1W = 20, kCloud1H = 8;

const std::vector<FixtureImage> kImages = {
    {"data/mushroom/bg1.png", 1024, 768, kBg1},
    {"data/mushroom/bg2.png", 1024, 768, kBg2},
    {"data/jumphero/hero_left1.png", kHeroW, kHeroH, kLeft1},
    {"data/jumphero/hero_right1.png", kHeroW, kHeroH, kRight1},
    {"data/jumphero/hero_right2.png", kHeroW, kHeroH, kRight2},
    {"data/jumphero/hero_right3.png", kHeroW, kHeroH, kRight3},
    {"data/jumphero/spawn1.png", kSpawnSize, kSpawnSize, kSpawn1},
    {"data/jumphero/spawn2.png", kSpawnSize, kSpawnSize, kSpawn2},
    {"data/jumphero/spawn3.png", kSpawnSize, kSpawnSize, kSpawn3},
    {"data/jumphero/spawn4.png", kSpawnSize, kSpawnSize, kSpawn4},
    {"data/mushroom/cloud1.png", kCloud1W, kCloud1H, kCloud1},
    {"data/mushroom/cloud2.png", 24, 6, kCloud2},
};

const std::vector<Rgba> kSprites = {kLeft1, kRight1, kRight2, kRight3, kSpawn1, kSpawn2, kSpawn3, kSpawn4};

Box Hero(int x, int y) {
    return OnScreen(x, y, kHeroW, kHeroH);
}
Box Spawn(int x, int y) {
    return OnScreen(x, y, kSpawnSize, kSpawnSize);
}

// Below the clouds and left of every sprite position of the script.
const ScriptWatch kFirst = {kImages, kSprites, {{5, 700, kBg1}}};
const ScriptWatch kSecond = {kImages, kSprites, {{5, 700, kBg2}}};

std::unique_ptr<CPart> First() {
    return std::make_unique<CMushroom1>(TestScreen());
}
std::unique_ptr<CPart> Second() {
    return std::make_unique<CMushroom2>(TestScreen());
}

// Rows 1 to 6, which both scenes share. Each shared boundary runs both rows: the later row's background
// covers what the earlier drew, and a moving row takes its start time in that same frame.
const std::vector<ScriptFrame> kWalkRows = {
    {1000, true, false, {}},                                  // before the first row: only the clouds
    {33000, true, true, {{kRight1, Hero(-100, 520)}}},        // the walk's first frame, s = 0
    {4300000, true, true, {{kLeft1, Hero(429, 520)}}},        // row 1 at s = 533 (x = 433), then row 2
    {4700000, true, true, {{kRight1, Hero(429, 520)}}},       // row 3
    {5200000, true, true, {{kRight1, Hero(429, 520)}}},       // row 4, then the walk's first frame of row 5
    {6000000, true, true, {{kRight1, Hero(429 + 100, 520)}}}, // s = 100: 100 mod 15 = 10, frame 0 drawn
    {6008000, true, true, {{kRight2, Hero(429 + 101, 520)}}}, // the counter moved on after the last frame
    {7400000, true, true, {{kRight2, Hero(688, 520)}}},       // row 5, then row 6 from its start
    {7600000, true, true, {{kRight2, Hero(688 + 33, 520 - 66)}}}, // e = 66
};

TEST(CMushroom1, PlaysItsScriptRowByRow) {
    std::vector<ScriptFrame> frames = kWalkRows;
    const std::vector<ScriptFrame> landing = {
        {7800000, true, true, {{kRight3, Hero(747, 402)}}},            // row 6 at e = 133, then row 7
        {8299000, true, true, {{kRight3, Hero(747 + 124, 402 + 31)}}}, // e = 124
        {8300000, true, true, {{kSpawn1, Spawn(820, 424)}}},           // row 7 covered by row 8
        {8400000, true, true, {}},                                     // spawn1 covered by row 9
        {9000000, true, true, {{kSpawn2, Spawn(820, 424)}}},
        {9700000, true, true, {{kSpawn3, Spawn(820, 424)}}},
        {9800000, true, true, {}},
        {10400000, true, true, {{kSpawn4, Spawn(820, 424)}}},
        {10499000, true, true, {{kSpawn4, Spawn(820, 424)}}},
        {10500000, false, true, {{kSpawn4, Spawn(820, 424)}}}, // the last frame is drawn in full
    };
    frames.insert(frames.end(), landing.begin(), landing.end());
    PlayScript(First(), kFirst, frames);
}

TEST(CMushroom2, PlaysItsScriptRowByRow) {
    std::vector<ScriptFrame> frames = kWalkRows;
    const std::vector<ScriptFrame> ending = {
        // Rows 6 (e = 133) and 7 draw the same picture twice; row 7 has no background.
        {7800000, true, true, {{kRight2, Box{747, 387, 754 + kHeroW - 1, 402 + kHeroH - 1}}}},
        {7801000, true, false, {{kRight2, Hero(747, 402)}}},
        {8499000, true, false, {{kRight2, Hero(747, 402)}}},
        {8500000, false, false, {{kRight2, Hero(747, 402)}}},
    };
    frames.insert(frames.end(), ending.begin(), ending.end());
    PlayScript(Second(), kSecond, frames);
}

// A moving row whose first frame comes late starts from its start position there; a last frame past the
// end runs no row.
TEST(CMushroom1, LateFramesStartMovingRowsWhereTheyAre) {
    PlayScript(First(), kFirst,
               {
                   {7450000, true, true, {{kRight2, Hero(688, 520)}}},
                   {7750000, true, true, {{kRight2, Hero(688 + 50, 520 - 100)}}},
                   {10600000, false, false, {}},
               });
}

TEST(CMushroom2, FrameAfterTheEndDrawsNothing) {
    PlayScript(Second(), kSecond, {{8600000, false, false, {}}});
}

// Row 5's walk, with row 1 never drawn.
TEST(MushroomWalk, SteppedEveryFourPixels) {
    const auto frames =
        WalkFrames(5200000, {kRight1, kRight2, kRight3}, [](int s) { return Hero(429 + s, 520); });
    PlayScript(First(), kFirst, frames);
    PlayScript(Second(), kSecond, frames);
}

// The closing clock reading, not the first, ends the scene. DrawClouds runs between the two readings.
template <class Scene> class LateClosing : public Scene {
public:
    LateClosing(SDL_Surface* screen, int64_t lateMicros) : Scene(screen), late(lateMicros) {}
    void DrawClouds() override {
        Scene::DrawClouds();
        AdvanceVirtualClock(late);
    }

private:
    int64_t late;
};

TEST(MushroomScenes, EndOnTheClosingClockReading) {
    struct Case {
        const char* name;
        std::unique_ptr<CPart> scene;
        uint32_t t;
        bool goesOn;
    };
    FixtureDir fixture;
    WriteFixtureImages(fixture, kImages);
    Case cases[] = {
        {"first, closing at 10499000", std::make_unique<LateClosing<CMushroom1>>(TestScreen(), 1000),
         10498000, true},
        {"first, closing at 10500000", std::make_unique<LateClosing<CMushroom1>>(TestScreen(), 1000),
         10499000, false},
        {"second, closing at 8499000", std::make_unique<LateClosing<CMushroom2>>(TestScreen(), 699000),
         7800000, true},
        {"second, closing at 8500000", std::make_unique<LateClosing<CMushroom2>>(TestScreen(), 700000),
         7800000, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRun run(std::move(c.scene));
        EXPECT_EQ(run.DrawAt(c.t), c.goesOn);
    }
}

// rand() scaled as the clouds draw it.
float Scaled(int draw, float low, float high) {
    return (high - low) * (static_cast<float>(draw) * 4.656613e-10f) + low;
}

// Cloud 1 (the first cloud1 picture, left of x = 240) and cloud 4 (the first cloud2 picture right of
// x = 820) on the frame.
Box Cloud1(const Frame& frame) {
    return frame.Find(kCloud1, {0, 0, 240, 110});
}
Box Cloud4(const Frame& frame) {
    return frame.Find(kCloud2, {820, 0, 1023, 110});
}

void ExpectNear(int pixel, float design) {
    EXPECT_NEAR(pixel, design, 1.0f);
}

// The first scene takes the program's first 18 draws, cloud by cloud in the order x, y, speed; the second
// takes 18 more after the credits scene's 39. The clouds move by their speed per frame, whatever the time.
TEST(MushroomScenes, CloudsComeFromTheDrawsInShowOrderAndMovePerFrame) {
    constexpr unsigned kSeed = 7;
    constexpr int kCreditsDraws = 39;
    std::srand(kSeed);
    std::vector<int> draws(18 + kCreditsDraws + 18);
    for (int& d : draws)
        d = std::rand();

    FixtureDir fixture;
    WriteFixtureImages(fixture, kImages);
    std::srand(kSeed);
    auto first = std::make_unique<CMushroom1>(TestScreen());
    EXPECT_TRUE(first->Init());
    for (int i = 0; i < kCreditsDraws; ++i)
        std::rand();
    auto second = std::make_unique<CMushroom2>(TestScreen());
    EXPECT_TRUE(second->Init());

    struct Case {
        const char* name;
        std::unique_ptr<CPart> scene;
        int firstDraw; // the draw that gave cloud 1's x
    };
    Case cases[] = {{"first scene", std::move(first), 0},
                    {"second scene", std::move(second), 18 + kCreditsDraws}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int* d = &draws[c.firstDraw];
        const float x1 = Scaled(d[0], 10, 200), y1 = Scaled(d[1], 10, 100), speed1 = Scaled(d[2], 1, 2);
        const float x4 = Scaled(d[9], 860, 960), y4 = Scaled(d[10], 10, 100), speed4 = Scaled(d[11], -1, -2);
        SceneRun run(std::move(c.scene), SceneRun::kInitialised);
        // Frames a millisecond and most of a second apart move the clouds alike.
        const uint32_t times[] = {1000, 2000, 900000, 901000};
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            run.DrawAt(times[frame]);
            const Frame shot;
            const Box cloud1 = Cloud1(shot), cloud4 = Cloud4(shot);
            ExpectNear(cloud1.x0, x1 + frame * speed1);
            ExpectNear(cloud1.y0, y1);
            ExpectNear(cloud4.x0, x4 + frame * speed4);
            ExpectNear(cloud4.y0, y4);
        }
    }
}

// The same across the whole scene table, initialised in show order as the driver does: the second scene's
// clouds come from the draws after all of the credits scene's.
TEST(MushroomScenes, SecondSceneCloudsFollowEveryEarlierDrawOfTheShow) {
    constexpr unsigned kSeed = 11;
    std::srand(kSeed);
    std::vector<int> draws(18 + 39 + 18);
    for (int& d : draws)
        d = std::rand();

    FixtureDir fixture;
    WriteFixtureImages(fixture, kImages);
    std::srand(kSeed);
    Show show;
    show.parts = CreateScenes(TestScreen());
    testing::internal::CaptureStdout(); // the other scenes' pictures are missing here
    EXPECT_TRUE(InitScenes(show));
    testing::internal::GetCapturedStdout();
    CPart* second = nullptr;
    for (CPart* part : show.parts)
        if (dynamic_cast<CMushroom2*>(part))
            second = part;
    ASSERT_NE(second, nullptr);
    {
        SceneTicks ticks(*second);
        second->Start();
        ticks.At(1000);
        second->Stop();
    }
    const Frame shot;
    const int* d = &draws[18 + 39];
    ExpectNear(Cloud1(shot).x0, Scaled(d[0], 10, 200));
    ExpectNear(Cloud1(shot).y0, Scaled(d[1], 10, 100));
    ReleaseScenes(show);
}

} // namespace
