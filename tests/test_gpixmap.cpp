// The pixel map on Mesa's OpenGL: where its pixels land, clipping at every edge, its failures and the pixel
// state it leaves for the rest of the show.

#include "GlTestEnv.h"
#include "gfx/GPixMap.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

// Draws small PNGs through GPixMap and reads single pixels back from the screen. Each test writes
// its pictures into a FixtureDir, loads them by relative path and draws, mostly through DrawAt,
// which begins a frame and sets the position before Draw. GL errors and pixel state belong to the
// context and outlast a single call, so the tests that check them clear or set them first. The
// derived class exposes the inherited buffer name, so a test can tell whether a second load kept
// it.
class PixMap : public GPixMap {
public:
    GLuint BufferName() const { return texture; }
};

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// glGetError returns one recorded flag per call and resets it, so the loop runs until none is
// left. Otherwise an error from earlier code would be blamed on the call under test.
void ClearGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

void DrawAt(GPixMap& map, float x, float y) {
    BeginTestFrame();
    map.SetPos(x, y);
    map.Draw();
}

// A colour per cell, so a flip, a shear or an offset moves colours between cells.
Rgba CellColour(int x, int y) {
    // For the 5 by 3 picture, red peaks at 40 * 4 + 10 = 170 and green at 60 * 2 + 20 = 140, so
    // nothing wraps in uint8_t and all cells differ. From x = 7 on, red would pass 255.
    return Rgba{static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(60 * y + 20), 200, 255};
}

TEST(GPixMap, DrawsEveryPixelWhereThePictureHasIt) {
    // 5 RGB pixels make 15-byte rows, which the decoder pads: they must not shear.
    for (PngLayout layout : {PngLayout::Rgb, PngLayout::Rgba}) {
        FixtureDir fixture;
        WritePng(fixture.Path("data/cells.png"), 5, 3, layout, CellColour);
        PixMap map;
        map.LoadTexture("data/cells.png");
        DrawAt(map, 0, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(ReadScreenPixel(x, y), CellColour(x, y)) << "cell " << x << "," << y;
        // One pixel past the width and one past the height must stay black, or padding bytes or an
        // extra row were drawn.
        EXPECT_EQ(ReadScreenPixel(5, 0), kBlack);
        EXPECT_EQ(ReadScreenPixel(0, 3), kBlack);
        DrawAt(map, 300, 200);
        EXPECT_EQ(ReadScreenPixel(300, 200), CellColour(0, 0));
        EXPECT_EQ(ReadScreenPixel(304, 202), CellColour(4, 2));
        EXPECT_EQ(ReadScreenPixel(299, 200), kBlack);
        EXPECT_EQ(ReadScreenPixel(300, 199), kBlack);
    }
}

TEST(GPixMap, DefaultPositionIsTheTopLeftCorner) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/red.png"), 4, 4, kRed);
    PixMap map;
    map.LoadTexture("data/red.png");
    BeginTestFrame();
    // SetPos is not called here, so this draw uses the position a new map starts with.
    map.Draw();
    EXPECT_EQ(ReadScreenPixel(0, 0), kRed);
    EXPECT_EQ(ReadScreenPixel(3, 3), kRed);
    EXPECT_EQ(ReadScreenPixel(4, 4), kBlack);
}

// Placements partly or wholly off each edge: what lies inside the window shows, the rest is clipped, and
// OpenGL reports no error.
TEST(GPixMap, ClipsAtEveryEdge) {
    struct Case {
        const char* name;
        int width, height;
        float x, y;
        std::vector<std::pair<int, int>> red, black; // design pixels read back
    };
    // Expected pixels follow from position plus size: at x = -824 a width of 1024 ends at 200, so
    // column 199 is red and column 200 black.
    const std::vector<Case> cases = {
        {"wholly left", 1024, 8, -1024, 100, {}, {{0, 100}, {0, 107}, {512, 104}}},
        {"brought in from the left", 1024, 8, -824, 100, {{0, 100}, {199, 107}}, {{200, 100}, {0, 99}}},
        {"partly left", 4, 4, -2, 10, {{0, 10}, {1, 13}}, {{2, 10}}},
        {"partly right", 4, 4, 1022, 10, {{1022, 10}, {1023, 13}}, {{1021, 10}}},
        {"wholly right", 4, 4, 1024, 10, {}, {{1023, 10}}},
        {"partly above", 4, 4, 10, -2, {{10, 0}, {13, 1}}, {{10, 2}}},
        {"wholly above", 4, 4, 10, -4, {}, {{10, 0}}},
        {"partly below", 4, 4, 10, 766, {{10, 766}, {13, 767}}, {{10, 765}}},
        {"top edge at the bottom", 4, 4, 100, 768, {}, {{100, 767}, {103, 767}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureDir fixture;
        WriteSolidPng(fixture.Path("data/red.png"), c.width, c.height, kRed);
        PixMap map;
        map.LoadTexture("data/red.png");
        // Cleared after the load, so the check below covers only the frame and its draw.
        ClearGlErrors();
        DrawAt(map, c.x, c.y);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        for (auto [x, y] : c.red)
            EXPECT_EQ(ReadScreenPixel(x, y), kRed) << x << "," << y;
        for (auto [x, y] : c.black)
            EXPECT_EQ(ReadScreenPixel(x, y), kBlack) << x << "," << y;
    }
}

TEST(GPixMap, MissingOrUndecodableImageDrawsAndPrintsNothing) {
    FixtureDir fixture;
    {
        std::FILE* junk = std::fopen(fixture.Path("data/junk.png").c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a picture", junk);
        std::fclose(junk);
    }
    // An absent file, a file that is no picture and an empty path. Both loaders run on the same
    // map, so the second also meets whatever a failed first load left.
    for (const char* path : {"data/missing.png", "data/junk.png", ""}) {
        SCOPED_TRACE(path);
        PixMap map;
        ClearGlErrors();
        testing::internal::CaptureStdout();
        map.LoadTexture(path);
        map.LoadMipmaps(path);
        DrawAt(map, 0, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Fetching the text also ends the capture, which must happen before the next pass starts a
        // new one.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(ReadScreenPixel(0, 0), kBlack);
    }
}

// Later uploads in every scene rely on this state being left behind.
TEST(GPixMap, LeavesAlignmentOneZoomFlippedAndNoUnpackBuffer) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/red.png"), 3, 3, kRed);
    // Start from values other than the expected ones, so the checks pass only if the map itself
    // changes the state.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelZoom(1, 1);
    PixMap map;
    map.LoadTexture("data/red.png");
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);

    DrawAt(map, 0, 0);
    GLfloat zoomX = 0, zoomY = 0;
    // Starts at -1, so a query that wrote nothing cannot pass for "no buffer bound", which is 0.
    GLint bound = -1;
    glGetFloatv(GL_ZOOM_X, &zoomX);
    glGetFloatv(GL_ZOOM_Y, &zoomY);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &bound);
    EXPECT_EQ(zoomX, 1.0f);
    EXPECT_EQ(zoomY, -1.0f);
    EXPECT_EQ(bound, 0);
}

TEST(GPixMap, SecondImageReusesTheBuffer) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/red.png"), 4, 4, kRed);
    WriteSolidPng(fixture.Path("data/green.png"), 6, 2, kGreen);
    PixMap map;
    map.LoadMipmaps("data/red.png");
    const GLuint first = map.BufferName();
    EXPECT_NE(first, 0u);
    map.LoadTexture("data/green.png");
    EXPECT_EQ(map.BufferName(), first);
    DrawAt(map, 0, 0);
    // Pixel (5, 1) lies outside the 4 by 4 red picture, and (0, 2) inside it but below the 6 by 2
    // green one, so a stale size or stale pixels would show.
    EXPECT_EQ(ReadScreenPixel(5, 1), kGreen);
    EXPECT_EQ(ReadScreenPixel(0, 2), kBlack);
}

} // namespace
