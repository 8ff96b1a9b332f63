// Seeking in the real show: ticks in different scenes, reached in a scrambled order (forward, back, across
// scenes, the same tick twice, one tick on, after the scenes are made again), each give, pixel for pixel, the
// frame that a straight play of the show draws with that tick; so does one long seek from the show's start.
// A scene made again shows a picture changed on disk, and a broken one as the show does.

#include "GlTestEnv.h"
#include "RgbImage.h"
#include "driver/Show.h"
#include "driver/ShowSeek.h"
#include "gfx/GImage.h"
#include "gfx/GPixMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLastFrame = -1;

// A tick named by its scene and its place there: `offset` frames after the scene's first one, or its last.
struct Pick {
    int scene;
    int offset;
};

enum Frame {
    kFirstMushroom,  // clouds placed by the first random draws
    kZoom,           // well into the chain of pictures
    kCredits,        // placed by the random draws after the first scene's
    kCreditsLast,    // presented by the hand-over to the tunnel
    kTunnelFirst,    //
    kTunnel,         //
    kMetaBalls,      // the doors sliding apart
    kMetaBallsNext,  //
    kFinding,        // animations on clocks of their own
    kSecondMushroom, // random draws after the credits'
    kFrameCount
};

const Pick kPicks[kFrameCount] = {{0, 200}, {1, 300}, {4, 250}, {4, kLastFrame}, {5, 0},
                                  {5, 300}, {6, 90},  {6, 91},  {7, 200},        {8, 40}};

enum class Move { Seek, Step, Reload };

// Each move, then the frame it must leave in the back buffer.
const std::pair<Move, Frame> kMoves[] = {
    {Move::Seek, kSecondMushroom},                           // the same tick as the straight play's last
    {Move::Seek, kFirstMushroom},                            // far back
    {Move::Seek, kCreditsLast},                              // forward across scenes
    {Move::Seek, kCredits},                                  // back within a scene
    {Move::Seek, kMetaBalls},      {Move::Seek, kMetaBalls}, // the same tick twice
    {Move::Step, kMetaBallsNext},                            // one tick on, as the show runs it
    {Move::Seek, kZoom},           {Move::Seek, kTunnelFirst},
    {Move::Seek, kCreditsLast},   // one tick back, over the hand-over
    {Move::Reload, kCreditsLast}, // the scenes that draw random numbers made again
    {Move::Seek, kFinding},        {Move::Seek, kTunnel},
};

// The show's own pictures, in a fixture directory that is the working directory.
class Seek : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(fixture.Path("data"));
        fs::create_directory_symlink(fs::path(SHOW_SOURCE_DIR) / "data", fixture.Path("data"));
    }
    FixtureDir fixture;
};

std::unique_ptr<ShowSeek> BegunShow() {
    auto seek = std::make_unique<ShowSeek>(TestScreen());
    EXPECT_TRUE(seek->Init());
    seek->Begin();
    return seek;
}

// The frames of the picks, from a straight play of the show with every tick drawn; their ticks in `ticks`.
std::map<int, RgbImage> PlayStraight(ShowSeek& seek, std::vector<int>& ticks) {
    ticks.assign(kFrameCount, 0);
    std::vector<int> firstTick(seek.SceneCount(), 0);
    std::map<int, RgbImage> frames;
    int found = 0;
    while (seek.Running() && found < kFrameCount) {
        seek.Step([&] {
            const int tick = seek.CurrentTick();
            const int scene = seek.FrameScene();
            if (firstTick[scene] == 0)
                firstTick[scene] = tick;
            const bool last = seek.CurrentScene() != scene;
            for (int i = 0; i < kFrameCount; ++i) {
                const Pick& pick = kPicks[i];
                if (pick.scene != scene ||
                    (pick.offset == kLastFrame ? !last : tick - firstTick[scene] != pick.offset))
                    continue;
                ticks[i] = tick;
                frames[tick] = ReadBackFrame(kScreenWidth, kScreenHeight);
                ++found;
            }
        });
    }
    EXPECT_EQ(found, kFrameCount) << "the show ended before every pick";
    return frames;
}

// Empty when the back buffer holds `expected`; else how many pixels differ and where the first one is.
std::string Difference(const RgbImage& expected) {
    const RgbImage frame = ReadBackFrame(kScreenWidth, kScreenHeight);
    int differing = 0;
    std::string first;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!std::equal(frame.At(x, y), frame.At(x, y) + 3, expected.At(x, y)) && differing++ == 0)
                first = " from (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ" + first;
}

TEST_F(Seek, LandsOnTheFramesOfAStraightPlay) {
    std::vector<int> ticks;
    std::map<int, RgbImage> frames;
    {
        std::unique_ptr<ShowSeek> seek = BegunShow();
        frames = PlayStraight(*seek, ticks);
        ASSERT_EQ(frames.size(), static_cast<size_t>(kFrameCount));
        for (const auto& [move, frame] : kMoves) {
            const int tick = ticks[frame];
            switch (move) {
            case Move::Seek:
                ASSERT_TRUE(seek->SeekTo(tick)) << tick;
                break;
            case Move::Step:
                seek->Step([] {});
                break;
            case Move::Reload:
                ASSERT_TRUE(seek->Reload(seek->ScenesLoading("data/mushroom/cloud1.png")));
                ASSERT_TRUE(seek->Reload({4}));
                break;
            }
            ASSERT_EQ(seek->CurrentTick(), tick);
            EXPECT_EQ(seek->FrameScene(), kPicks[frame].scene) << "tick " << tick;
            EXPECT_EQ(Difference(frames[tick]), "") << "tick " << tick << " of scene " << kPicks[frame].scene;
        }
        const SceneSpan& credits = seek->Timeline()[kPicks[kCreditsLast].scene];
        EXPECT_EQ(credits.lastTick, ticks[kCreditsLast]);
        EXPECT_EQ(seek->Timeline()[kPicks[kTunnelFirst].scene].firstTick, ticks[kTunnelFirst]);
        EXPECT_EQ(seek->SceneAt(ticks[kFinding]), kPicks[kFinding].scene);
        EXPECT_EQ(seek->ScenesLoading("data/mushroom/cloud1.png"), (std::vector<int>{0, 8}));
        EXPECT_FALSE(seek->SeekTo(seek->LastTick() + 1)) << "the tick on which the show ends has no frame";
    }
    // From the start, across every scene before it.
    std::unique_ptr<ShowSeek> fresh = BegunShow();
    const int far = ticks[kSecondMushroom];
    ASSERT_TRUE(fresh->SeekTo(far));
    EXPECT_EQ(Difference(frames[far]), "") << "tick " << far << ", reached from the start";
}

// Records of the GL state name the fields in which they differ; floats compare by value.
TEST(ShowGlStateRecord, NamesTheFieldsThatDiffer) {
    ShowGlState a, b;
    EXPECT_TRUE(a == b);
    b.clearColor[0] = -0.0f;
    EXPECT_EQ(a.Differences(b), "");
    b.enabled[ShowGlState::kCapabilities - 1] = GL_TRUE;
    b.color[2] = 0.5f;
    b.matrixMode = GL_PROJECTION;
    EXPECT_EQ(a.Differences(b), " enabled color matrixMode");
    EXPECT_TRUE(a != b);
}

// The preview and the page take every scene's checkpoint on a walk with drawing switched off (Timeline); the
// tests and the renderer take them while drawing every tick. Both must hold the same state. After the walk,
// a drawn play starts each scene from the walk's checkpoint (the scene made again, as a seek does) and must
// leave, at the cut to the next, the state of the next's checkpoint: each scene, drawn, leaves what it leaves
// undrawn, so from the first checkpoint on, a drawn play meets every checkpoint as the walk took it.
TEST_F(Seek, CheckpointsAreTheSameWithDrawingOffAndOn) {
    // Every tick drawn into one pixel, as the warm-up draws: what the scenes leave in the GL state is the
    // same at a fraction of the cost. The checkpoints leave the viewport out, and both walks keep the
    // scissor.
    glViewport(0, 0, 1, 1);
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    std::unique_ptr<ShowSeek> seek = BegunShow();
    seek->Timeline();
    int cuts = 0;
    while (seek->Running())
        seek->Step([&] {
            const int next = seek->CurrentScene();
            if (next == seek->FrameScene())
                return;
            ++cuts;
            const ShowGlState* walked = seek->SceneStartState(next);
            ASSERT_TRUE(walked) << "scene " << next;
            EXPECT_EQ(walked->Differences(ShowGlState::Capture()), "") << "at the cut to scene " << next;
        });
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    EXPECT_EQ(cuts, seek->SceneCount() - 1);
}

// A picture over the whole screen as a textured quad, and one as a pixel map in the top-left corner.
class CTwoPictures : public CPart {
public:
    CTwoPictures() : CPart(TestScreen()) {}
    bool Init() override {
        quad = new GImage;
        quad->LoadTexture("data/test/quad.png");
        quad->SetVertices(-1, -0.75f, 1, -0.75f, 1, 0.75f, -1, 0.75f);
        map = new GPixMap;
        map->LoadTexture("data/test/map.png");
        return true;
    }
    void Start() override { StartTimer(); }
    bool Draw() override {
        glTranslatef(0, 0, -kScreenDistance);
        quad->Draw();
        map->Draw();
        return GetTime() < kLengthMicros;
    }
    void Release() override {
        DeleteOwned(quad);
        DeleteOwned(map);
    }

private:
    static constexpr float kScreenDistance = 1.81f;
    static constexpr uint32_t kLengthMicros = 1000000;
    GImage* quad = nullptr;
    GPixMap* map = nullptr;
};

TEST(SeekReload, ShowsPicturesChangedOnDiskAndBrokenOnesAsTheShowDoes) {
    FixtureDir fixture;
    const std::string quadPath = fixture.Path("data/test/quad.png");
    WriteSolidPng(quadPath, 8, 8, {255, 0, 0, 255});
    WriteSolidPng(fixture.Path("data/test/map.png"), 16, 16, {0, 0, 255, 255});
    ShowSeek seek([](int) { return new CTwoPictures; }, 1);
    ASSERT_TRUE(seek.Init());
    seek.Begin();
    ASSERT_TRUE(seek.SeekTo(5));
    EXPECT_EQ(ReadScreenPixel(512, 384), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(ReadScreenPixel(4, 4), (Rgba{0, 0, 255, 255}));
    const std::vector<int> scenes = seek.ScenesLoading("data/test/quad.png");
    ASSERT_EQ(scenes, std::vector<int>{0});

    struct Case {
        const char* what;
        Rgba picture; // transparent: the file cut in half
        const char* printed;
        Rgba centre;
    };
    const Case cases[] = {
        {"a new picture", {0, 255, 0, 255}, "", {0, 255, 0, 255}},
        {"a broken file", {0, 0, 0, 0}, "No such texname: data/test/quad.png\n", {255, 255, 255, 255}},
        {"a good file again", {255, 255, 0, 255}, "", {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        WriteSolidPng(quadPath, 8, 8, c.picture.a ? c.picture : Rgba{0, 255, 255, 255});
        if (!c.picture.a)
            fs::resize_file(quadPath, fs::file_size(quadPath) / 2);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(seek.Reload(scenes)) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
        EXPECT_EQ(seek.CurrentTick(), 5) << c.what;
        EXPECT_EQ(ReadScreenPixel(512, 384), c.centre) << c.what;
        EXPECT_EQ(ReadScreenPixel(4, 4), (Rgba{0, 0, 255, 255})) << c.what << ": the unchanged pixel map";
    }
}

} // namespace
