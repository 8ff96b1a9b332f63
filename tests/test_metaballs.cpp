// The metaballs scene: the door script and the ball clock as plain functions, then the scene on Mesa.
#include "GlTestEnv.h"
#include "driver/Clock.h"
#include "scenes/CMetaBalls.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

// Drives the door and clock functions with chosen times, then the whole scene on a virtual clock.
// The functions keep their state in the caller's variables, so a test must pass the same ones from
// frame to frame. The doors advance once per call after opening, whatever time has passed, which
// is why the tests count frames and not just microseconds.
constexpr uint32_t kTickMicros = 33000;
constexpr uint32_t kDoorsOpen = 2000000;

} // namespace

TEST(MetaBallsDoors, ClosedUntilTwoSecondsThenSeventyFramesApartThenGone) {
    float left = 0, right = 0;
    // The last value is the boundary itself: at exactly two seconds the doors still stand closed.
    for (uint32_t t : {0u, 1000000u, kDoorsOpen}) {
        const DoorFrame frame = StepDoors(t, left, right);
        EXPECT_FALSE(frame.moved) << t;
        EXPECT_TRUE(frame.drawn) << t;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0);
    }
    float drawnAt = 0; // where the doors stand in the frame, before this frame's step
    uint32_t t = kDoorsOpen + 1000;
    for (int n = 0; n < 70; ++n, t += kTickMicros) {
        const DoorFrame frame = StepDoors(t, left, right);
        ASSERT_TRUE(frame.moved && frame.drawn) << "frame " << n;
        // The reported position is the one before this call's step: 0 in frame 0, 0.02 in frame 1.
        // After 70 frames the sum is 70 * 0.02 = 1.4.
        EXPECT_NEAR(frame.rightX, drawnAt, 1e-5) << "frame " << n;
        EXPECT_EQ(frame.leftX, -frame.rightX) << "frame " << n;
        drawnAt += 0.02f;
    }
    EXPECT_NEAR(drawnAt, 1.4, 1e-5);
    for (int n = 70; n < 400; ++n, t += kTickMicros)
        ASSERT_FALSE(StepDoors(t, left, right).drawn) << "frame " << n;
}

TEST(MetaBallsClock, BallTimeIsTheMeanOfThisAndThePreviousMillisecondReading) {
    float lastTime = 0;
    struct Step {
        uint32_t t;
        float time;
    };
    // Microseconds are cut to whole milliseconds before averaging: 40999 gives 40, and (40 + 0) /
    // 2 = 20. Then 73 gives (73 + 40) / 2 = 56.5.
    const Step steps[] = {{40999, 20}, {73000, 56.5f}, {106500, 89.5f}, {18400000, 9253}};
    for (const Step& s : steps) {
        EXPECT_FLOAT_EQ(SmoothBallTime(s.t, lastTime), s.time) << s.t;
        EXPECT_EQ(lastTime, static_cast<float>(s.t / 1000)) << s.t;
    }
}

class MetaBallsScene : public ::testing::Test {
protected:
    // The clock starts far from zero, so a scene that took its reading as elapsed time would fail.
    void SetUp() override { UseVirtualClock({7000, 900000}); }
    void TearDown() override { UseSystemClock(); }
    bool DrawAt(uint32_t micros) {
        // The clock moves by a difference, so the fixture remembers the last time. Widening before
        // the subtraction keeps a step back from wrapping around as unsigned.
        AdvanceVirtualClock(static_cast<int64_t>(micros) - now);
        now = micros;
        BeginTestFrame();
        return scene->Draw();
    }

    FixtureDir fixture;
    // Declared after the fixture directory, so the scene is destroyed before it.
    std::unique_ptr<CMetaBalls> scene = std::make_unique<CMetaBalls>(TestScreen());
    uint32_t now = 0;
};

TEST_F(MetaBallsScene, DoorsOpenFromTheMiddleAndTheSceneEndsAfter18Point4Seconds) {
    // Each door is a screen-sized picture, opaque on its own half.
    const Rgba leftColour{200, 40, 40, 255}, rightColour{40, 40, 200, 255};
    for (const auto& [name, colour, leftHalf] :
         {std::tuple{"door_left", leftColour, true}, std::tuple{"door_right", rightColour, false}})
        WritePng(fixture.Path(std::string("data/metavrolp/") + name + ".png"), 1024, 768, PngLayout::Rgba,
                 [colour = colour, leftHalf = leftHalf](int x, int) {
                     // Opaque where the pixel's side matches the door's: x = 500 for the left
                     // door, x = 524 for the right. The other half has alpha 0, so one door does
                     // not hide the other.
                     return (x < 512) == leftHalf ? colour : Rgba{0, 0, 0, 0};
                 });
    ASSERT_TRUE(scene->Init());
    scene->Start();
    for (uint32_t t = 0; t <= kDoorsOpen; t += 500000) {
        ASSERT_TRUE(DrawAt(t));
        EXPECT_EQ(ReadScreenPixel(500, 384), leftColour) << t;
        EXPECT_EQ(ReadScreenPixel(524, 384), rightColour) << t;
    }
    uint32_t t = kDoorsOpen + 1000;
    for (int n = 0; n < 10; ++n, t += kTickMicros)
        DrawAt(t);
    EXPECT_NE(ReadScreenPixel(500, 384), leftColour) << "the middle opens first";
    EXPECT_NE(ReadScreenPixel(524, 384), rightColour);
    EXPECT_EQ(ReadScreenPixel(10, 384), leftColour);
    EXPECT_EQ(ReadScreenPixel(1013, 384), rightColour);
    for (int n = 10; n < 70; ++n, t += kTickMicros)
        DrawAt(t);
    EXPECT_NE(ReadScreenPixel(10, 384), leftColour) << "gone after 70 frames";
    EXPECT_NE(ReadScreenPixel(1013, 384), rightColour);
    // Drawing at exactly 18.4 seconds still reports a running scene; the next millisecond ends it.
    EXPECT_TRUE(DrawAt(18400000));
    EXPECT_FALSE(DrawAt(18401000));
    scene->Stop();
    // These switches belong to the GL context, not the scene, so any left on would affect whatever
    // draws next.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
}

TEST_F(MetaBallsScene, MissingPicturesLeaveAWhiteBackgroundAndNoDoors) {
    // No picture was written for this test, and Init must still succeed.
    ASSERT_TRUE(scene->Init());
    scene->Start();
    for (uint32_t t : {0u, 33000u, 1500000u})
        ASSERT_TRUE(DrawAt(t));
    EXPECT_EQ(ReadScreenPixel(10, 10), (Rgba{255, 255, 255, 255}));
    scene->Stop();
    scene->Release();
    scene->Release(); // a second Release does nothing
}
