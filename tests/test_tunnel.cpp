// The tunnel scene: the tube's geometry and texture mapping as plain functions, then the scene on Mesa.
#include "GlTestEnv.h"
#include "driver/Clock.h"
#include "scenes/CTunnel.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

namespace {

// Checks the tunnel in two layers. The grid, grey and texture functions are compared with values
// worked out here: ShapeOf reduces one ring of the grid to a centre, radii and depth, and PathX
// and PathY restate the bent centre line. The TunnelScene tests then run the scene itself through
// Init, Start, DrawAt and Stop on a virtual clock, and look at Draw's result, screen pixels and
// the GL state left behind.
struct RingShape {
    double centreX, centreY, radius; // radius: the largest distance of a spoke from the ring's centre
    double minRadius;
    float z;
};

RingShape ShapeOf(const TunnelGrid& points, int step) {
    // The radii start at 0 and 1e9 so that the first spoke replaces both. The depth comes from
    // spoke 0, and the second loop holds every other spoke to it.
    RingShape ring{0, 0, 0, 1e9, points[0][step][2]};
    for (int i = 0; i < kTunnelSpokes; ++i) {
        ring.centreX += points[i][step][0] / kTunnelSpokes;
        ring.centreY += points[i][step][1] / kTunnelSpokes;
    }
    // A second pass, because distances mean nothing until the centre has been averaged over all
    // the spokes.
    for (int i = 0; i < kTunnelSpokes; ++i) {
        const double d = std::hypot(points[i][step][0] - ring.centreX, points[i][step][1] - ring.centreY);
        ring.radius = std::max(ring.radius, d);
        ring.minRadius = std::min(ring.minRadius, d);
        EXPECT_EQ(points[i][step][2], ring.z);
    }
    return ring;
}

// The centre line, written out on its own: two waves in x, two in y.
double PathX(double s) {
    return 2 * std::sin(s / 29) + std::cos(s / 13);
}
double PathY(double s) {
    return 2 * std::cos(s / 33) + std::sin(s / 17);
}

} // namespace

TEST(TunnelGrid, MouthIsCentredOnTheAxisAndTheLastDrawnRingIsSmallAndDeep) {
    for (float phase : {0.0f, 1.0f, 517.0f, 1314.0f}) {
        TunnelGrid points;
        BuildTunnelGrid(phase, points);
        const RingShape mouth = ShapeOf(points, 0);
        EXPECT_NEAR(mouth.centreX, 0, 1e-5) << "phase " << phase;
        EXPECT_NEAR(mouth.centreY, 0, 1e-5) << "phase " << phase;
        EXPECT_NEAR(mouth.radius, 3, 1e-5);
        EXPECT_NEAR(mouth.minRadius, 3, 1e-5);
        EXPECT_EQ(mouth.z, 0);
        // Ring 30 closes the last band: its radius is 3 - 30 / 12 = 0.5. Equal largest and
        // smallest radii show that it is round.
        const RingShape last = ShapeOf(points, kTunnelBands);
        EXPECT_NEAR(last.radius, 0.5, 1e-5);
        EXPECT_NEAR(last.minRadius, 0.5, 1e-5);
        EXPECT_EQ(last.z, -30);
    }
}

TEST(TunnelGrid, PointsFollowTheBentPathForAPhase) {
    struct Case {
        float phase;
        int spoke, step;
    };
    // In {0, 3, 31}, spoke 3 points along +y (90 degrees), the radius is 3 - 31 / 12, about 0.417,
    // s is 62 and the depth is -31.
    const Case cases[] = {{0, 0, 1}, {0, 3, 31}, {42, 7, 12}, {1314, 11, 30}, {1314, 6, 5}};
    for (const Case& c : cases) {
        TunnelGrid points;
        BuildTunnelGrid(c.phase, points);
        const double angle = c.spoke * M_PI / 6;
        const double r = 3 - c.step / 12.0;
        const double s = 2.0 * c.step + c.phase;
        // The path's value at the phase is subtracted to keep the mouth on the axis; at phase 0
        // the path itself is at (1, 2).
        const double x = r * std::cos(angle) + PathX(s) - PathX(c.phase);
        const double y = r * std::sin(angle) + PathY(s) - PathY(c.phase);
        const float* p = points[c.spoke][c.step];
        EXPECT_NEAR(p[0], x, 2e-5) << "phase " << c.phase << " spoke " << c.spoke << " step " << c.step;
        EXPECT_NEAR(p[1], y, 2e-5) << "phase " << c.phase << " spoke " << c.spoke << " step " << c.step;
        EXPECT_EQ(p[2], -c.step);
    }
}

TEST(TunnelGrid, BandsFadeOverTheFarNine) {
    // Bands 0 to 20 are at full brightness; from band 21 the grey is (30 - band) / 10, ending at
    // 0.1 for band 29.
    const float expected[kTunnelBands] = {1, 1, 1, 1, 1, 1, 1,   1,   1,   1,   1,   1,   1,   1,   1,
                                          1, 1, 1, 1, 1, 1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    for (int band = 0; band < kTunnelBands; ++band)
        EXPECT_NEAR(TunnelBandGrey(band), expected[band], 1e-6) << "band " << band;
}

TEST(TunnelGrid, TextureWrapsOnceAroundAndScrollsWithThePhase) {
    EXPECT_EQ(TunnelU(0), -0.25f);
    EXPECT_EQ(TunnelU(3), 0.0f);
    EXPECT_EQ(TunnelU(12), 0.75f);
    // The seam at spoke 0: both ends sample the same texel column under GL_REPEAT.
    EXPECT_EQ(TunnelU(12) - TunnelU(0), 1.0f);
    for (int n = 0; n < kTunnelSpokes; ++n)
        EXPECT_NEAR(TunnelU(n + 1) - TunnelU(n), 1.0 / 12, 1e-6);
    // One texture height spans 31 steps, one more than the 30 bands drawn.
    EXPECT_EQ(TunnelV(0, 0), 0.0f);
    EXPECT_EQ(TunnelV(31, 0), 1.0f);
    EXPECT_NEAR(TunnelV(10, 0), 10.0 / 31, 1e-6);
    EXPECT_NEAR(TunnelV(10, 75) - TunnelV(10, 25), 1.0, 1e-5); // one full height per 50 phase units
}

class TunnelScene : public ::testing::Test {
protected:
    // The clock starts far beyond the scene's length, so a scene that took the reading itself for
    // its age would end at once.
    void SetUp() override { UseVirtualClock({5000, 250000}); }
    void TearDown() override {
        scene.Release();
        UseSystemClock();
    }
    // Draws the frame at `micros` after the scene's start.
    bool DrawAt(uint32_t micros) {
        // The clock moves by the difference from the last frame: 5000000 after 13000 advances it
        // by 4987000. Times count from Start only if nothing else moves the clock in between.
        AdvanceVirtualClock(static_cast<int64_t>(micros) - now);
        now = micros;
        BeginTestFrame();
        return scene.Draw();
    }

    FixtureDir fixture;
    CTunnel scene{TestScreen()};
    uint32_t now = 0;
};

TEST_F(TunnelScene, EndsOnTheFirstReadingPast18Point4Seconds) {
    ASSERT_TRUE(scene.Init());
    scene.Start();
    // The limit is inclusive: 18.4 s still draws, and one millisecond more ends the scene.
    for (uint32_t t : {0u, 13000u, 5000000u, 18399000u, 18400000u})
        EXPECT_TRUE(DrawAt(t)) << t;
    EXPECT_FALSE(DrawAt(18401000));
    scene.Stop();
}

TEST_F(TunnelScene, WallsCarryTheTextureAndStopRestoresTheState) {
    const Rgba wall{200, 120, 40, 255};
    // One solid colour makes the pixel checks independent of the texture coordinates.
    WriteSolidPng(fixture.Path("data/tunnel.png"), 64, 64, wall);
    ASSERT_TRUE(scene.Init());
    scene.Start();
    DrawAt(0);
    // The corners of the view meet the near walls, which are drawn at full brightness.
    EXPECT_TRUE(Near(ReadScreenPixel(2, 2), wall)) << ReadScreenPixel(2, 2);
    EXPECT_TRUE(Near(ReadScreenPixel(1021, 765), wall)) << ReadScreenPixel(1021, 765);
    scene.Stop();
    // The current colour outlives the scene and could tint whatever is drawn next.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f) << "the far bands left the colour grey";
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(TunnelScene, MissingTextureDrawsWhiteWalls) {
    ASSERT_TRUE(scene.Init());
    scene.Start();
    DrawAt(1000000);
    EXPECT_EQ(ReadScreenPixel(2, 2), (Rgba{255, 255, 255, 255}));
    scene.Stop();
}
