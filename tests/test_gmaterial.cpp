// The material and the standalone texture on Mesa's OpenGL: what Apply hands to OpenGL, the image in the
// corner of the 1024x1024 texture in every pixel layout, and the loads that leave it unloaded.

#include "GlTestEnv.h"
#include "driver/Show.h"
#include "gfx/GMaterial.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <fstream>
#include <vector>

namespace {

// The size checks in Loads divide by a literal 1024, so another kSize would need those changed
// too.
constexpr int kSize = GTexture::kSize;

// Both suites share this fixture under their own names. Each test starts with texturing off and
// texture 0 bound, and the Refused tests rely on that when they expect a binding of 0 afterwards.
class CleanTextureState : public ::testing::Test {
protected:
    void SetUp() override {
        BeginTestFrame();
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A loaded texture switches the texture environment to replace; the show relies on modulate.
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
};

using GMaterialTest = CleanTextureState;
using GTextureTest = CleanTextureState;

// Four floats hold a whole colour. GL_SHININESS writes just the first one, which is why
// FrontShininess reads element 0 and the others stay 0.
std::vector<float> FrontMaterial(GLenum what) {
    std::vector<float> v(4);
    glGetMaterialfv(GL_FRONT, what, v.data());
    return v;
}
float FrontShininess() {
    return FrontMaterial(GL_SHININESS)[0];
}

TEST_F(GMaterialTest, ShininessIsTwoToTheTenfoldExponent) {
    // Shininess is 2 to the power of 10 * exponent: 0.1 gives 2^1 = 2, 0.5 gives 2^5 = 32 and 0.7
    // gives 2^7 = 128, the largest value OpenGL accepts. The default must therefore equal an
    // exponent of 0.5. The comparison is exact, so the result may not be off by a rounding error.
    const std::pair<float, float> cases[] = {
        {GMaterial::kDefaultShininessExponent, 32}, {0, 1}, {0.5f, 32}, {0.7f, 128}, {0.1f, 2}};
    for (const auto& [exponent, shininess] : cases) {
        GMaterial material("", true, nullptr, nullptr, nullptr, exponent);
        material.Apply();
        EXPECT_EQ(FrontShininess(), shininess) << "exponent " << exponent;
    }
}

TEST_F(GMaterialTest, DefaultsAreGreyDoubleSidedAndUntextured) {
    // Culling is switched on first, so the check below passes only if Apply itself turns it off
    // for a double-sided material.
    glEnable(GL_CULL_FACE);
    GMaterial material;
    material.Apply();
    EXPECT_EQ(FrontMaterial(GL_AMBIENT), (std::vector<float>{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_EQ(FrontMaterial(GL_DIFFUSE), (std::vector<float>{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_EQ(FrontMaterial(GL_SPECULAR), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(FrontShininess(), 32);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(material.Texture().Loaded());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Each colour argument is four groups of four floats, and only the first float of each group counts.
TEST_F(GMaterialTest, TakesTheFirstFloatOfEachGroupForTheFrontOnly) {
    // The fillers expose a wrong stride: reading four floats in a row would give 0.1, 9, 9, 9 here
    // and 0.5, 0, 0, 0 for the diffuse colour, whose missing floats are zero.
    const float ambient[4][4] = {{0.1f, 9, 9, 9}, {0.2f, 9, 9, 9}, {0.3f, 9, 9, 9}, {0.4f, 9, 9, 9}};
    const float diffuse[4][4] = {{0.5f}, {0.6f}, {0.7f}, {0.8f}};
    const float specular[4][4] = {{0.25f}, {0.5f}, {0.75f}, {1}};
    std::vector<float> backBefore(4), backAfter(4);
    // The back face is read before and after, because setting both faces would pass every check on
    // the front.
    glGetMaterialfv(GL_BACK, GL_AMBIENT, backBefore.data());

    GMaterial material("", false, ambient, diffuse, specular, 0.5f);
    // Off beforehand, so that the one-sided material has to switch culling on itself.
    glDisable(GL_CULL_FACE);
    material.Apply();
    EXPECT_EQ(FrontMaterial(GL_AMBIENT), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(FrontMaterial(GL_DIFFUSE), (std::vector<float>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(FrontMaterial(GL_SPECULAR), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "a one-sided material culls";
    glGetMaterialfv(GL_BACK, GL_AMBIENT, backAfter.data());
    EXPECT_EQ(backAfter, backBefore);

    // The material applied before left 0.1 to 0.4 as the ambient colour. Finding the grey default
    // afterwards shows that Apply sends its own value for a null argument and doesn't inherit what
    // OpenGL held.
    const float onlyDiffuse[4][4] = {{0}, {0}, {1}, {1}};
    GMaterial partial("", true, nullptr, onlyDiffuse, nullptr, GMaterial::kDefaultShininessExponent);
    partial.Apply();
    EXPECT_EQ(FrontMaterial(GL_AMBIENT), (std::vector<float>{0.7f, 0.7f, 0.7f, 1}))
        << "null keeps the default";
    EXPECT_EQ(FrontMaterial(GL_DIFFUSE), (std::vector<float>{0, 0, 1, 1}));
}

// A picture in four coloured quarters, so a flip or a shear shows as a colour in the wrong place.
Rgba Quarters(int x, int y, int width, int height) {
    static const Rgba colours[] = {
        {200, 30, 40, 255}, {30, 180, 60, 255}, {40, 70, 220, 255}, {240, 220, 30, 255}};
    // The right half adds 1 and the lower half adds 2, so the colours run top left, top right,
    // bottom left, bottom right.
    return colours[(x >= width / 2) + 2 * (y >= height / 2)];
}

// Draws a quad over the whole screen that maps the image part of the bound texture onto it, top row up.
void DrawImageOverScreen(const GTexture& texture) {
    // With both matrices at identity the corners at -1 and 1 are the screen's edges. The
    // projection is pushed and popped so that later draws find it unchanged; the model-view matrix
    // is left at identity.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    // Width and Height are fractions of the texture: a 64x32 image ends at 0.0625 and 0.03125. Row
    // 0 is at v = 0, so the lower screen corners take Height.
    glTexCoord2f(0, texture.Height()), glVertex2f(-1, -1);
    glTexCoord2f(texture.Width(), texture.Height()), glVertex2f(1, -1);
    glTexCoord2f(texture.Width(), 0), glVertex2f(1, 1);
    glTexCoord2f(0, 0), glVertex2f(-1, 1);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(GMaterialTest, AppliedTextureShowsExactlyTheImage) {
    FixtureDir fixture;
    constexpr int kWidth = 64, kHeight = 32;
    WritePng(fixture.Path("data/quarters.png"), kWidth, kHeight, PngLayout::Rgb,
             [](int x, int y) { return Quarters(x, y, kWidth, kHeight); });
    // Loading prints its progress. It is captured only to keep the test's output quiet; the Loads
    // tests check the text.
    testing::internal::CaptureStdout();
    GMaterial material("data/quarters.png", true, nullptr, nullptr, nullptr, 0.5f);
    testing::internal::GetCapturedStdout();
    // Modulating with black would turn the whole screen black, so the colours below can appear
    // only if the texture replaces the current colour.
    glColor4f(0, 0, 0, 1); // replaced, not modulated
    material.Apply();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    DrawImageOverScreen(material.Texture());
    glColor4f(1, 1, 1, 1);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            // These are the quarters' centres, for instance x = 256 and 768 on a screen 1024 wide,
            // well away from the borders where filtering mixes colours. Quarters on a 2x2 picture
            // then gives the colour for (qx, qy) directly.
            const int x = (2 * qx + 1) * kScreenWidth / 4, y = (2 * qy + 1) * kScreenHeight / 4;
            EXPECT_TRUE(Near(ReadScreenPixel(x, y), Quarters(qx, qy, 2, 2)))
                << "quarter " << qx << ", " << qy;
        }
}

// The texture as OpenGL holds it, kSize x kSize RGBA texels, row 0 first.
std::vector<Rgba> BoundTexels() {
    // glGetTexImage writes the whole level of the bound texture, so the caller has to bind it
    // first and the buffer needs room for all kSize * kSize texels.
    std::vector<Rgba> texels(kSize * kSize);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Equal colour parts and full alpha let the grey layouts hold these values without loss.
// Neighbours differ by 7 across and 13 down, so a shifted row shows.
Rgba GreyRamp(int x, int y) {
    const auto v = static_cast<uint8_t>((7 * x + 13 * y) % 256);
    return {v, v, v, 255};
}
// Red and green carry the texel's position. Alpha is 0 along the first row and column, so the
// comparison also requires colours to survive under zero alpha, without being multiplied by it.
Rgba SeeThrough(int x, int y) {
    return {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 90,
            static_cast<uint8_t>(x * y % 256)};
}

// `pixel` serves twice: it paints the PNG and then gives the expected texel at the same x and y.
struct LoadCase {
    const char* name;
    int width, height;
    PngLayout layout;
    PixelFunction pixel;
};

class Loads : public GTextureTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loads, PutTheImageUprightInTheCornerOfTheTexture) {
    const LoadCase& c = GetParam();
    FixtureDir fixture;
    WritePng(fixture.Path("data/image.png"), c.width, c.height, c.layout, c.pixel);

    testing::internal::CaptureStdout();
    GTexture texture("data/image.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading data/image.png\nLoaded ok\n");
    ASSERT_TRUE(texture.Loaded());
    // Dividing by 1024, a power of two, is exact in a float for these sizes, so plain equality is
    // enough.
    EXPECT_EQ(texture.Width(), c.width / 1024.0f);
    EXPECT_EQ(texture.Height(), c.height / 1024.0f);

    // The size queries and BoundTexels read whatever texture is bound, so Bind has to come before
    // them.
    texture.Bind();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint size[2];
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
    EXPECT_EQ(size[0], kSize);
    EXPECT_EQ(size[1], kSize);
    const std::vector<Rgba> texels = BoundTexels();
    // Only the first three wrong texels are printed, while all are counted; a bad load of the
    // full-size picture could otherwise print over a million messages. `++wrong` runs only when
    // the texel differs.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (texels[y * kSize + x] != c.pixel(x, y) && ++wrong <= 3)
                ADD_FAILURE() << "texel " << x << ", " << y << ": " << texels[y * kSize + x] << " for "
                              << c.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

// A pixel function receives only x and y, so the picture size is fixed here: colours change at x =
// 256 and y = 128 whatever the image's real size.
Rgba QuarterCells(int x, int y) {
    return Quarters(x, y, 512, 256);
}

// PaddedRows has RGB rows of 15 bytes, which are not a multiple of four. FillsTheTexture is the
// largest size that fits; one pixel more on either side is a Refused case.
INSTANTIATE_TEST_SUITE_P(GTexture, Loads,
                         ::testing::Values(LoadCase{"HalfByQuarter", 512, 256, PngLayout::Rgb, QuarterCells},
                                           LoadCase{"PaddedRows", 5, 3, PngLayout::Rgb, QuarterCells},
                                           LoadCase{"Rgba", 7, 5, PngLayout::Rgba, SeeThrough},
                                           LoadCase{"Paletted", 6, 4, PngLayout::Palette, QuarterCells},
                                           LoadCase{"Grey", 9, 7, PngLayout::Grey, GreyRamp},
                                           LoadCase{"GreyAlpha", 9, 7, PngLayout::GreyAlpha, GreyRamp},
                                           LoadCase{"SixteenBit", 5, 3, PngLayout::Rgb16, QuarterCells},
                                           LoadCase{"FillsTheTexture", kSize, kSize, PngLayout::Rgb,
                                                    QuarterCells}),
                         [](const auto& info) { return std::string(info.param.name); });

// `output` also shows how far the load got: nothing for a file that can't be found, the loading
// line for one that can't be decoded, and a second line for one that is too large. Set either
// content or a size, since the PNG would overwrite the text.
struct RefusedCase {
    const char* name;
    const char* path;
    const char* content; // null: no file
    int width, height;   // a PNG of this size when positive
    const char* output;
};

class Refused : public GTextureTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, StaysUnloadedAndBindsNothing) {
    const RefusedCase& c = GetParam();
    FixtureDir fixture;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the texture looks for it.
    if (c.content)
        std::ofstream(fixture.Path(c.path)) << c.content;
    if (c.width > 0)
        WriteSolidPng(fixture.Path(c.path), c.width, c.height, {255, 0, 0, 255});

    testing::internal::CaptureStdout();
    GTexture texture(c.path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    EXPECT_FALSE(texture.Loaded());
    texture.Bind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Starting from -1 keeps a query that wrote nothing from passing as texture 0.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// The two oversized cases exceed kSize on one side only, so width and height each need their own
// check.
INSTANTIATE_TEST_SUITE_P(
    GTexture, Refused,
    ::testing::Values(RefusedCase{"EmptyPath", "", nullptr, 0, 0, ""},
                      RefusedCase{"Missing", "data/missing.png", nullptr, 0, 0, ""},
                      RefusedCase{"NotAnImage", "data/text.png", "this is not a picture", 0, 0,
                                  "Loading data/text.png\n"},
                      RefusedCase{"TooWide", "data/wide.png", nullptr, kSize + 1, 2,
                                  "Loading data/wide.png\nToo large for a texture: data/wide.png\n"},
                      RefusedCase{"TooTall", "data/tall.png", nullptr, 2, kSize + 1,
                                  "Loading data/tall.png\nToo large for a texture: data/tall.png\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
