// The drawable object on Mesa's OpenGL: its drawing template's state, its uploads in every pixel layout, and
// its failures.

#include "GlTestEnv.h"
#include "driver/Show.h"
#include "gfx/GObject.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <fstream>

namespace {

// A quad over the whole viewport in normalised device coordinates, the image's top row at the top.
class ScreenQuad : public GObject {
public:
    // Draw calls this after setting up its state. Identity matrices make the quad cover the screen
    // whatever transform Draw has applied, and both are popped so that nothing else sees the
    // change. It ends in model-view mode.
    void Render() override {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1), glVertex2f(-1, -1);
        glTexCoord2f(1, 1), glVertex2f(1, -1);
        glTexCoord2f(1, 0), glVertex2f(1, 1);
        glTexCoord2f(0, 0), glVertex2f(-1, 1);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    GLuint TextureName() const { return texture; }
    bool Loaded() const { return loaded; }
    const SDL_Surface* Image() const { return surface; }
};

// Both loaders are run through the same checks; Load below turns this value into the call.
enum class Loader { Texture, Mipmaps };

void Load(ScreenQuad& quad, Loader loader, const std::string& path) {
    if (loader == Loader::Texture)
        quad.LoadTexture(path);
    else
        quad.LoadMipmaps(path);
}

// Draws the quad over the whole screen in opaque white, which the texture modulates.
void DrawWhite(ScreenQuad& quad) {
    BeginTestFrame();
    glColor4f(1, 1, 1, 1);
    quad.Draw();
}

// A grid of coloured cells whose RGB rows are padded in memory (5 x 3: 15 bytes a row; 2 x 2: 6 bytes), so a
// shear or a flip moves colours between cells. Mipmapped uploads get a power-of-two grid, since the mipmap
// builder rescales other sizes.
struct Grid {
    int cols, rows;
};
// Every caller that writes or samples a picture must take the grid from here for its loader, or
// the cells read from the screen won't match those in the file.
Grid GridFor(Loader loader) {
    return loader == Loader::Texture ? Grid{5, 3} : Grid{2, 2};
}

Rgba CellColour(int x, int y) {
    static const Rgba palette[] = {{200, 30, 40, 255},  {30, 180, 60, 255},  {40, 70, 220, 255},
                                   {240, 220, 30, 255}, {150, 40, 200, 255}, {20, 200, 210, 255}};
    // A step right moves one place through the six colours and a step down moves two, so
    // neighbouring cells always differ. The 2x2 grid uses places 0, 1, 2 and 3, four different
    // colours.
    return palette[(x + 2 * y) % 6];
}
Rgba GreyCell(int x, int y) {
    // On the 5x3 grid the brightest cell is 30 + 160 + 30 = 220, so nothing overflows a byte. Rows
    // add at most 30 and a column adds 40, so all fifteen greys are different.
    const auto v = static_cast<uint8_t>(30 + 40 * x + 15 * y);
    return {v, v, v, 255};
}
// This reads the middle of a cell, where a filtered texture shows one texel unmixed. In a 5x3 grid
// on a 1024x768 screen, cell 0, 0 is read at x = 1024 / 10 = 102 and y = 768 / 6 = 128.
Rgba ScreenCell(const Grid& grid, int col, int row) {
    return ReadScreenPixel((2 * col + 1) * kScreenWidth / (2 * grid.cols),
                           (2 * row + 1) * kScreenHeight / (2 * grid.rows));
}
// The middle of the screen.
Rgba ScreenCentre() {
    return ReadScreenPixel(kScreenWidth / 2, kScreenHeight / 2);
}

// `colour` both paints the file and gives the colour expected on the screen, so it may only return
// what its layout can store.
struct LayoutCase {
    const char* name;
    PngLayout layout;
    Rgba (*colour)(int, int);
};

class TrueColours : public ::testing::TestWithParam<std::tuple<LayoutCase, Loader>> {};

TEST_P(TrueColours, EveryCellShowsItsOwnColourUpright) {
    const auto& [layoutCase, loader] = GetParam();
    FixtureDir fixture;
    const std::string path = fixture.Path("data/cells.png");
    const Grid grid = GridFor(loader);
    WritePng(path, grid.cols, grid.rows, layoutCase.layout, layoutCase.colour);

    ScreenQuad quad;
    Load(quad, loader, path);
    // An assertion, because an unloaded quad draws plain white and every cell below would fail
    // without telling why.
    ASSERT_TRUE(quad.Loaded());
    DrawWhite(quad);
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.cols; ++col) {
            const Rgba seen = ScreenCell(grid, col, row), wanted = layoutCase.colour(col, row);
            EXPECT_TRUE(Near(seen, wanted))
                << "cell " << col << ", " << row << ": " << seen << " for " << wanted;
        }
}

// The grey layouts store one brightness per pixel, so they use GreyCell; CellColour would lose its
// hues there.
const LayoutCase kLayouts[] = {
    {"PaddedRgb", PngLayout::Rgb, CellColour},         {"Rgba", PngLayout::Rgba, CellColour},
    {"Paletted", PngLayout::Palette, CellColour},      {"Grey", PngLayout::Grey, GreyCell},
    {"GreyAlpha", PngLayout::GreyAlpha, GreyCell},     {"SixteenBit", PngLayout::Rgb16, CellColour},
    {"Interlaced", PngLayout::Interlaced, CellColour},
};

INSTANTIATE_TEST_SUITE_P(Layouts, TrueColours,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values(Loader::Texture, Loader::Mipmaps)),
                         [](const auto& info) {
                             // Test names must be unique, and each layout runs once per loader, so
                             // the loader is added: PaddedRgbTexture and PaddedRgbMipmaps.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Loader::Texture ? "Texture" : "Mipmaps");
                         });

TEST(GObjectDraw, TexturingIsOffAfterEveryDraw) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/red.png"), 4, 4, {255, 0, 0, 255});
    struct Case {
        bool load, textured, enabledBefore;
    };
    // The third and fourth cases start with texturing on but must draw plain white, so Draw has to
    // switch it off before rendering and not only afterwards. The fourth also shows that asking
    // for texture has no effect without a loaded image.
    const Case cases[] = {{true, true, false},
                          {true, true, true},
                          {true, false, true},
                          {false, true, true},
                          {false, false, false}};
    for (const Case& c : cases) {
        ScreenQuad quad;
        if (c.load)
            quad.LoadTexture("data/red.png");
        quad.SetTextured(c.textured);
        if (c.enabledBefore)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        DrawWhite(quad);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.load << c.textured << c.enabledBefore;
        // White times the red texel is red; without a texture the white set by DrawWhite stays.
        const Rgba expected = c.load && c.textured ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255};
        EXPECT_EQ(ScreenCentre(), expected) << "untextured objects draw in the current colour";
    }
}

TEST(GObjectDraw, WireframeLeavesLineModeUntilAFilledObjectDraws) {
    ScreenQuad outline, filled;
    outline.SetWireframe(true);
    // OpenGL returns two values for this query, the front mode and the back mode, so the array
    // needs both places.
    GLint mode[2];
    DrawWhite(outline);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(mode[1], GL_LINE);
    // Each Draw sets the mode from its own flag and doesn't restore the earlier one. This second
    // draw is also what leaves fill mode behind for the tests that follow.
    DrawWhite(filled);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
}

TEST(GObjectDraw, ColourIsAppliedOnlyOnceSet) {
    ScreenQuad quad;
    // DrawWhite can't be used in this test, since it sets the current colour itself. The quad has
    // no colour yet, so this blue must come through.
    glColor4f(0, 0, 1, 1);
    BeginTestFrame();
    quad.Draw();
    EXPECT_EQ(ScreenCentre(), (Rgba{0, 0, 255, 255}));
    quad.SetColor(0, 1, 0, 1);
    BeginTestFrame();
    quad.Draw();
    EXPECT_EQ(ScreenCentre(), (Rgba{0, 255, 0, 255}));
    // SetColor's green is still OpenGL's current colour after the draw, so white is put back for
    // later tests.
    glColor4f(1, 1, 1, 1);
}

TEST(GObjectLoad, AlphaChannelChoosesRgbaUpload) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/opaque.png"), 8, 8, {10, 20, 30, 255});
    WriteSolidPng(fixture.Path("data/clear.png"), 8, 8, {10, 20, 30, 100});
    for (const auto& [path, alphaBits] : {std::pair{"data/opaque.png", false}, {"data/clear.png", true}}) {
        ScreenQuad quad;
        quad.LoadTexture(path);
        // The query below reads the bound texture, so this one is bound by name. An RGB upload has
        // no alpha bits and an RGBA upload has some.
        glBindTexture(GL_TEXTURE_2D, quad.TextureName());
        GLint alphaSize = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaSize);
        EXPECT_EQ(alphaSize > 0, alphaBits) << path;
    }
}

TEST(GObjectLoad, ReloadKeepsTheTextureNameAndReplacesTheImage) {
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/small.png"), 4, 2, {255, 0, 0, 255});
    WriteSolidPng(fixture.Path("data/large.png"), 16, 8, {0, 0, 255, 255});
    ScreenQuad quad;
    quad.LoadTexture("data/small.png");
    const GLuint name = quad.TextureName();
    // The second load uses the other loader on purpose: both have to reuse the one texture name
    // instead of creating another.
    quad.LoadMipmaps("data/large.png");
    EXPECT_EQ(quad.TextureName(), name);
    // The kept surface must be the new 16-pixel image as well, not only the texels that OpenGL
    // holds.
    EXPECT_EQ(quad.Image()->w, 16);
    DrawWhite(quad);
    EXPECT_EQ(ScreenCentre(), (Rgba{0, 0, 255, 255}));
}

// Null and "" differ: null writes no file, while "" creates one with no bytes, which is found but
// can't be decoded.
struct BadFile {
    const char* name;
    const char* path;
    const char* content; // null: the file does not exist
};

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, ReportThePathAndDrawUntextured) {
    const BadFile& bad = GetParam();
    FixtureDir fixture;
    WriteSolidPng(fixture.Path("data/good.png"), 4, 4, {255, 0, 0, 255});
    if (bad.content)
        std::ofstream(fixture.Path(bad.path)) << bad.content;

    // Both loaders must print the same single line, whether the file is missing or unreadable as
    // an image.
    for (Loader loader : {Loader::Texture, Loader::Mipmaps}) {
        ScreenQuad fresh;
        testing::internal::CaptureStdout();
        Load(fresh, loader, bad.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("No such texname: ") + bad.path + "\n");
        EXPECT_FALSE(fresh.Loaded());
        // Green is set and the quad drawn directly, because DrawWhite would replace the colour
        // that shows the draw was untextured.
        glColor4f(0, 1, 0, 1);
        BeginTestFrame();
        fresh.Draw();
        EXPECT_EQ(ScreenCentre(), (Rgba{0, 255, 0, 255})) << "drawn untextured in the current colour";
    }

    // Over an image already loaded: an unreadable file keeps it, an undecodable one drops it.
    ScreenQuad used;
    used.LoadTexture("data/good.png");
    // The message was checked above for fresh objects, so here the output is only swallowed.
    testing::internal::CaptureStdout();
    used.LoadTexture(bad.path);
    testing::internal::GetCapturedStdout();
    // Missing and EmptyPath have null content, so the red image must still be loaded; after Empty
    // and NotAnImage the object must count as unloaded.
    EXPECT_EQ(used.Loaded(), bad.content == nullptr || *bad.path == '\0');
    glColor4f(1, 1, 1, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BadFiles,
                         ::testing::Values(BadFile{"Missing", "data/missing.png", nullptr},
                                           BadFile{"EmptyPath", "", nullptr},
                                           BadFile{"Empty", "data/empty.png", ""},
                                           BadFile{"NotAnImage", "data/text.png", "this is not a picture"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
