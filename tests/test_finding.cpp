// The finding scene: the hero's course frame by frame, the target's bob and the hero's steps on the screen,
// and the spawn animation that ends the scene.

#include "GlTestEnv.h"
#include "SceneTicks.h"
#include "scenes/CFinding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Course {
    std::vector<int> runFrames, jumpFrames;
    int firstSpawnFrame = 0;
};

// The course step by step, as the scene takes it in frames 1, 2, ...
Course RunCourse(int frames) {
    Course course;
    float heroTravel = 0, heroY = kHeroStartY;
    for (int frame = 1; frame <= frames; ++frame) {
        if (RunStep(heroTravel))
            course.runFrames.push_back(frame);
        if (JumpStep(heroTravel, heroY))
            course.jumpFrames.push_back(frame);
        if (!(heroY < kTargetY) && !course.firstSpawnFrame)
            course.firstSpawnFrame = frame;
    }
    return course;
}

std::vector<int> Frames(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f)
        frames.push_back(f);
    return frames;
}

TEST(FindingCourse, RunsThenLeapsThenSpawns) {
    const Course course = RunCourse(400);
    EXPECT_EQ(course.runFrames, Frames(1, 186));
    EXPECT_EQ(course.jumpFrames, Frames(186, 203)) << "frame 186 takes both steps";
    EXPECT_EQ(course.firstSpawnFrame, 203);
}

TEST(FindingCourse, StepsOfTheTurningFrames) {
    float heroTravel = 0, heroY = kHeroStartY;
    for (int frame = 1; frame <= 185; ++frame)
        RunStep(heroTravel);
    EXPECT_NEAR(HeroX(heroTravel), 0.39999855, 1e-7);
    ASSERT_TRUE(RunStep(heroTravel));         // frame 186: the run takes it past 0.4 ...
    ASSERT_TRUE(JumpStep(heroTravel, heroY)); // ... and the leap starts in the same frame
    EXPECT_NEAR(HeroX(heroTravel), 0.41999853, 1e-7);
    EXPECT_NEAR(heroY, -0.5326521, 1e-7);
    for (int frame = 187; frame <= 202; ++frame)
        ASSERT_TRUE(JumpStep(heroTravel, heroY));
    EXPECT_NEAR(heroY, -0.2446459, 1e-7);
    ASSERT_TRUE(JumpStep(heroTravel, heroY)); // frame 203
    EXPECT_NEAR(heroY, -0.2202790, 1e-7);
    EXPECT_FALSE(RunStep(heroTravel));
    EXPECT_FALSE(JumpStep(heroTravel, heroY)) << "at the target's height the hero stops";
}

// Solid-colour pictures; the spawn strip's eight frames each have their own colour.
constexpr Rgba kBackColour{30, 60, 30, 255};
constexpr Rgba kTargetColour{230, 200, 0, 255};
constexpr Rgba kHeroColour{200, 0, 200, 255};
Rgba SpawnColour(int frame) {
    return {0, static_cast<uint8_t>(100 + 10 * frame), static_cast<uint8_t>(20 + 25 * frame), 255};
}
constexpr int kSpawnFrameWidth = 32, kTargetSize = 64;

// Design pixels of world points on the plane 2.5 in front of the eye, y up: about 370.8 pixels a unit.
constexpr float kPixelsPerUnit = 384 / 1.0355339f;
int ScreenX(float x) {
    return static_cast<int>(512 + x * kPixelsPerUnit);
}
int ScreenY(float y) {
    return static_cast<int>(384 - y * kPixelsPerUnit);
}

class FindingScene : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSolidPng(dir.Path("data/finding/bg.png"), 1024, 768, kBackColour);
        WriteSolidPng(dir.Path("data/finding/OO.png"), kTargetSize, kTargetSize, kTargetColour);
        WriteSolidPng(dir.Path("data/finding/hero_right_1.png"), 128, 32, kHeroColour);
        WritePng(dir.Path("data/finding/spawn.png"), 8 * kSpawnFrameWidth, 64, PngLayout::Rgb,
                 [](int x, int) { return SpawnColour(x / kSpawnFrameWidth); });
        ASSERT_TRUE(scene.Init());
        scene.Start();
    }
    void TearDown() override { scene.Stop(); }

    FixtureDir dir;
    CFinding scene{TestScreen()};
    SceneTicks ticks{scene};
};

TEST_F(FindingScene, PlaysTheCourseAndEndsAfterTheLastSpawnFrame) {
    // The hero is drawn where the frame before left it: its right edge (half its 0.25 width right of its
    // centre) crosses this column between frames 1 and 2.
    const int heroEdge = ScreenX(-1.45f + 0.125f) + 2, heroRow = ScreenY(kHeroStartY);
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(heroEdge, heroRow), kBackColour);
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(heroEdge, heroRow), kHeroColour);

    // The target bobs 0.01 up and down: its top edge at about y = -0.22 + half its height in frame 16 and
    // -0.24 + that in frame 47, 7 pixels apart.
    const float targetHalf = kTargetSize / 768.0f * 0.75f;
    const int between = (ScreenY(-0.22f + targetHalf) + ScreenY(-0.24f + targetHalf)) / 2;
    const int targetX = ScreenX(0.83f), spawnY = ScreenY(-0.2f);
    uint32_t lastSpawnFrame = 0;
    while (ticks.Next()) {
        const int frame = ticks.Frame();
        ASSERT_LT(frame, 400) << "the scene does not end";
        if (frame == 16) {
            EXPECT_EQ(ReadScreenPixel(targetX, between), kTargetColour);
        } else if (frame == 47) {
            EXPECT_EQ(ReadScreenPixel(targetX, between), kBackColour);
        } else if (frame == 186) {
            EXPECT_NEAR(HeroX(scene.HeroTravel()), 0.41999853, 1e-7) << "both steps in this frame";
            EXPECT_NEAR(scene.HeroY(), -0.5326521, 1e-7);
        } else if (frame == 202) {
            EXPECT_EQ(ReadScreenPixel(targetX, spawnY), kTargetColour);
        } else if (frame >= 203) {
            EXPECT_EQ(ReadScreenPixel(targetX, spawnY), SpawnColour(scene.SpawnFrame())) << "frame " << frame;
        }
        lastSpawnFrame = scene.SpawnFrame();
    }
    // The spawn clock starts in frame 203 and steps once more than 0.5 s has gathered: every 16 ticks.
    EXPECT_EQ(lastSpawnFrame, 7u);
    EXPECT_EQ(ticks.Frame(), 203 + 7 * 16 + 1);
    EXPECT_EQ(ReadScreenPixel(targetX, spawnY), kBackColour) << "the last frame shows the background alone";
}

} // namespace
