// Screen images and sprite strips on Mesa's OpenGL: sizing from the image, blended drawing, frame stepping.

#include "GlTestEnv.h"
#include "driver/Clock.h"
#include "driver/Show.h"
#include "gfx/GImage.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

namespace {

using Corners = std::array<float, 8>;

// `seen` must point at eight floats, the x and y of four corners in turn. Passing {} as `wanted`
// gives an array of zeros, which is how the missing-image tests ask for an empty quad.
void ExpectCorners(const float* seen, const Corners& wanted, const char* what) {
    for (int n = 0; n < 8; ++n)
        EXPECT_FLOAT_EQ(seen[n], wanted[n]) << what << " value " << n;
}

// The eye distance at which a 1024x768 quad fills the screen under the show's projection.
constexpr float kFullScreenDepth = -1.8106601f;

// Draws `image` upright at full-screen distance over a cleared frame.
void DrawUpright(GImage& image) {
    BeginTestFrame();
    // A 1024x768 image has a half height of 0.75, and 0.75 / 1.8106601 = 0.41421 is the tangent of
    // half a 45-degree field of view, so the quad's edges meet the screen's.
    glTranslatef(0, 0, kFullScreenDepth);
    // Texture row 0 lies on the quad's lower edge, at y = -hh. Half turns about y and z together
    // negate y and keep x, so the top row comes up without left and right changing places.
    image.SetRotation(0, 180, 180);
    image.Draw();
}

} // namespace

TEST(GImage, LoadingSizesTheQuadToTheImage) {
    struct Case {
        int w, h;
        float hw, hh;
    };
    // Both half sizes are pixels / 1024: 512 gives 0.5, 256 gives 0.25, and 30 gives 0.029297,
    // which the rounded 0.0293 meets within the 1e-4 allowed below.
    const Case cases[] = {{1024, 768, 1.0f, 0.75f}, {512, 256, 0.5f, 0.25f}, {100, 30, 0.09765625f, 0.0293f}};
    FixtureDir fixture;
    for (const Case& c : cases)
        for (bool mipmaps : {false, true}) {
            WriteSolidPng(fixture.Path("data/image.png"), c.w, c.h, {0, 0, 255, 255});
            GImage image;
            if (mipmaps)
                image.LoadMipmaps("data/image.png");
            else
                image.LoadTexture("data/image.png");
            const Corners quad = {-c.hw, -c.hh, c.hw, -c.hh, c.hw, c.hh, -c.hw, c.hh};
            for (int n = 0; n < 8; ++n)
                EXPECT_NEAR(image.Vertices()[n], quad[n], 1e-4) << c.w << "x" << c.h << " value " << n;
            ExpectCorners(image.TexCoords(), {0, 0, 1, 0, 1, 1, 0, 1}, "texture coordinates");
        }
}

TEST(GImage, FullScreenPictureShowsUprightAndEdgeToEdge) {
    FixtureDir fixture;
    // Three areas tell the possible errors apart: a vertical flip would bring red to the bottom, a
    // left-right mirror would swap green and blue.
    WritePng(fixture.Path("data/halves.png"), 1024, 768, PngLayout::Rgb, [](int x, int y) {
        return y < 384 ? Rgba{255, 0, 0, 255} : (x < 512 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255});
    });
    GImage image;
    image.LoadTexture("data/halves.png");
    DrawUpright(image);
    // The samples lie within five pixels of the border, so a quad even slightly too small would
    // show the clear colour here.
    EXPECT_EQ(ReadScreenPixel(512, 4), (Rgba{255, 0, 0, 255})) << "the image's top row is at the top";
    EXPECT_EQ(ReadScreenPixel(4, 764), (Rgba{0, 255, 0, 255})) << "bottom left";
    EXPECT_EQ(ReadScreenPixel(1019, 764), (Rgba{0, 0, 255, 255})) << "bottom right";
}

TEST(GImage, MissingImageDrawsNothing) {
    FixtureDir fixture;
    GImage image;
    image.LoadTexture("data/missing.png");
    ExpectCorners(image.Vertices(), {}, "vertices");
    ExpectCorners(image.TexCoords(), {}, "texture coordinates");
    BeginTestFrame();
    // Read before the draw, so the comparison at the end needs no fixed clear colour.
    const Rgba cleared = ReadScreenPixel(512, 384);
    glColor4f(1, 1, 1, 1); // what an untextured quad would show
    DrawUpright(image);
    EXPECT_EQ(ReadScreenPixel(512, 384), cleared);
}

TEST(GImage, BlendedDrawMixesAndLeavesBlendingOffAndDepthTestOn) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/half.png"), 1024, 768, {255, 0, 0, 128});
    // Depth testing has to be on after a blended draw whichever way it was set before, so both
    // starting states are tried.
    for (bool depthBefore : {false, true}) {
        GImage image;
        image.LoadTexture("data/half.png");
        image.blend = true;
        // Blue must be set before DrawUpright, which clears the frame first. Red at alpha 128 over
        // it gives 255 * 128 / 255 = 128 red and leaves 255 * 127 / 255 = 127 blue.
        glClearColor(0, 0, 1, 1);
        if (depthBefore)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        DrawUpright(image);
        glClearColor(0, 0, 0, 0);
        EXPECT_TRUE(Near(ReadScreenPixel(512, 384), {128, 0, 127, 255})) << ReadScreenPixel(512, 384);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    // The blended draws leave the depth test on; it is switched off here so that it doesn't carry
    // over into later tests.
    glDisable(GL_DEPTH_TEST);
}

TEST(GImage, UnblendedDrawLeavesBlendAndDepthStateAlone) {
    GImage image;
    // Both switches start opposite to what a blended draw leaves behind, so a draw that touched
    // either of them would fail the checks.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    DrawUpright(image);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glDisable(GL_BLEND);
}

class GAnimTest : public ::testing::Test {
protected:
    // The clock stands at 1000 s and moves only through AdvanceVirtualClock, so the frame steps
    // don't depend on how fast the test runs.
    void SetUp() override { UseVirtualClock({1000, 0}); }
    void TearDown() override { UseSystemClock(); }
};

TEST_F(GAnimTest, StripStepsOnItsClockOneFrameAtATime) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/strip.png"), 256, 64, {0, 255, 0, 255});
    GAnim anim;
    anim.LoadTexture("data/strip.png");
    anim.SetFrames(4, 0.1f);
    // A strip is scaled differently from a plain image: its 64x64 frame gets half sizes of 0.125
    // and 0.0833, where LoadTexture alone would give a 64-pixel side 64 / 1024 = 0.0625.
    const float vh = 64.0f / 768.0f;
    ExpectCorners(anim.Vertices(), {-0.125f, -vh, 0.125f, -vh, 0.125f, vh, -0.125f, vh}, "strip quad");
    ExpectCorners(anim.TexCoords(), {0, 0, 0.25f, 0, 0.25f, 1, 0, 1}, "frame 0");

    struct Step {
        int advanceMs; // before this Animate
        uint32_t frame;
    };
    const Step steps[] = {
        {500, 0},           // the first Animate only starts the clock
        {60, 0},  {40, 0},  // exactly one period gathered: not more than it
        {1, 1},             // past the period: one step, the gathering restarts from 0
        {50, 1},  {51, 2},  // 0.101 s gathered again
        {900, 3},           // however long it was, one step per call
        {0, 3},   {101, 0}, // wraps after the last frame
    };
    // The 0 ms step after the 900 ms one also shows that surplus time is dropped: had the 0.8 s
    // left over been kept, that call would already wrap to frame 0.
    for (const Step& s : steps) {
        AdvanceVirtualClock(s.advanceMs * 1000);
        anim.Animate();
        EXPECT_EQ(anim.Frame(), s.frame) << "after " << s.advanceMs << " ms";
    }
    const float u0 = 0.0f;
    ExpectCorners(anim.TexCoords(), {u0, 0, 0.25f, 0, 0.25f, 1, u0, 1}, "frame 0 again");

    anim.SetFrame(5); // shows frame 1 at once, the clock goes on as it was
    EXPECT_EQ(anim.Frame(), 1u);
    ExpectCorners(anim.TexCoords(), {0.25f, 0, 0.5f, 0, 0.5f, 1, 0.25f, 1}, "frame 1");
    // 5 wraps to 5 % 4 = 1. Then 60 ms are under the 0.1 s period, and 41 ms more make 101 ms,
    // which steps to frame 2. Had SetFrame restarted the clock, the first Animate would only have
    // started it and frame 1 would still show.
    AdvanceVirtualClock(60000);
    anim.Animate();
    EXPECT_EQ(anim.Frame(), 1u);
    AdvanceVirtualClock(41000);
    anim.Animate();
    EXPECT_EQ(anim.Frame(), 2u);
    ExpectCorners(anim.TexCoords(), {0.5f, 0, 0.75f, 0, 0.75f, 1, 0.5f, 1}, "frame 2");
}

TEST_F(GAnimTest, NothingHappensBeforeTheStripIsSet) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/strip.png"), 256, 64, {0, 255, 0, 255});
    // 99 only marks the round in which SetFrames is not called at all; it is never passed on as a
    // count.
    for (uint32_t count : {0u, 99u}) {
        GAnim anim;
        anim.LoadTexture("data/strip.png");
        if (count == 0)
            anim.SetFrames(0, 0.1f); // a count of 0 leaves the strip unset
        // The half seconds between these calls are far beyond the 0.1 s period of the other tests,
        // so a strip that was running would have moved.
        for (int n = 0; n < 3; ++n) {
            anim.Animate();
            AdvanceVirtualClock(500000);
        }
        anim.SetFrame(3);
        EXPECT_EQ(anim.Frame(), 0u);
        ExpectCorners(anim.TexCoords(), {0, 0, 1, 0, 1, 1, 0, 1}, "whole image");
    }
}

TEST_F(GAnimTest, StripWithoutItsImageStillCountsItsFrames) {
    FixtureDir fixture;
    GAnim anim;
    anim.LoadTexture("data/missing.png");
    anim.SetFrames(4, 0.1f);
    // This call only starts the clock. Each 150 ms after it exceeds the 0.1 s period once, which
    // gives 1, 2, 3 and then 0 again, while the corners stay at zero throughout.
    anim.Animate();
    for (uint32_t wanted : {1u, 2u, 3u, 0u}) {
        AdvanceVirtualClock(150000);
        anim.Animate();
        EXPECT_EQ(anim.Frame(), wanted);
    }
    ExpectCorners(anim.Vertices(), {}, "vertices");
    ExpectCorners(anim.TexCoords(), {}, "texture coordinates");
}
