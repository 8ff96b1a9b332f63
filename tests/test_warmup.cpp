// The start-up warm-up draws where nobody sees it and leaves nothing behind: the GL state, the frame buffer,
// the random sequence, the scene clocks and every scene's frames are as they would be without it.

#include "GlTestEnv.h"
#include "RgbImage.h"
#include "driver/Show.h"
#include "driver/ShowTime.h"
#include "driver/Warmup.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerScene = 4; // the first frames, where a scene meets the state that others left
// Where the scenes start, far from the warm-up's time: a clock started by the warm-up would show.
constexpr int64_t kShowStartMicros = 100000000;
constexpr float kClearColour[4] = {0.25f, 0.5f, 0.75f, 1.0f};

struct GlValue {
    const char* name;
    GLenum what;
    int count;
};

// What the scenes rely on, and what a draw changes on its way.
const GlValue kValues[] = {
    {"blend source", GL_BLEND_SRC, 1},
    {"blend destination", GL_BLEND_DST, 1},
    {"depth function", GL_DEPTH_FUNC, 1},
    {"depth writes", GL_DEPTH_WRITEMASK, 1},
    {"colour", GL_CURRENT_COLOR, 4},
    {"normal", GL_CURRENT_NORMAL, 3},
    {"texture coordinates", GL_CURRENT_TEXTURE_COORDS, 4},
    {"raster position", GL_CURRENT_RASTER_POSITION, 4},
    {"pixel zoom x", GL_ZOOM_X, 1},
    {"pixel zoom y", GL_ZOOM_Y, 1},
    {"unpack alignment", GL_UNPACK_ALIGNMENT, 1},
    {"bound texture", GL_TEXTURE_BINDING_2D, 1},
    {"bound pixel buffer", GL_PIXEL_UNPACK_BUFFER_BINDING, 1},
    {"viewport", GL_VIEWPORT, 4},
    {"scissor box", GL_SCISSOR_BOX, 4},
    {"matrix mode", GL_MATRIX_MODE, 1},
    {"model-view matrix", GL_MODELVIEW_MATRIX, 16},
    {"projection matrix", GL_PROJECTION_MATRIX, 16},
    {"texture matrix", GL_TEXTURE_MATRIX, 16},
    {"model-view stack", GL_MODELVIEW_STACK_DEPTH, 1},
    {"attribute stack", GL_ATTRIB_STACK_DEPTH, 1},
    {"client attribute stack", GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
    {"polygon mode", GL_POLYGON_MODE, 2},
    {"shade model", GL_SHADE_MODEL, 1},
    {"clear colour", GL_COLOR_CLEAR_VALUE, 4},
    {"clear depth", GL_DEPTH_CLEAR_VALUE, 1},
};

const std::map<std::string, GLenum> kSwitches = {
    {"blending", GL_BLEND},
    {"depth test", GL_DEPTH_TEST},
    {"texturing", GL_TEXTURE_2D},
    {"scissor test", GL_SCISSOR_TEST},
    {"lighting", GL_LIGHTING},
    {"face culling", GL_CULL_FACE},
    {"s generation", GL_TEXTURE_GEN_S},
    {"t generation", GL_TEXTURE_GEN_T},
    {"normalising", GL_NORMALIZE},
    {"vertex array", GL_VERTEX_ARRAY},
    {"texture coordinate array", GL_TEXTURE_COORD_ARRAY},
};

using GlState = std::map<std::string, std::vector<double>>;

GlState ReadGlState() {
    GlState state;
    for (const GlValue& value : kValues) {
        std::vector<double> numbers(value.count);
        glGetDoublev(value.what, numbers.data());
        state[value.name] = numbers;
    }
    for (const auto& [name, capability] : kSwitches)
        state[name] = {static_cast<double>(glIsEnabled(capability))};
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    state["texture environment"] = {static_cast<double>(mode)};
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    state["s generation mode"] = {static_cast<double>(mode)};
    return state;
}

// Every pixel of the colour (RGBA) or depth of the frame being drawn.
template <class Pixel> std::vector<Pixel> ReadBuffer(GLenum format, GLenum type) {
    std::vector<Pixel> pixels(kScreenWidth * kScreenHeight * (format == GL_RGBA ? 4 : 1));
    ReadFromFrameBeingDrawn();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, format, type, pixels.data());
    return pixels;
}

size_t FrameHash() {
    const std::vector<GLubyte> pixels = ReadBuffer<GLubyte>(GL_RGBA, GL_UNSIGNED_BYTE);
    return std::hash<std::string>()(std::string(pixels.begin(), pixels.end()));
}

// The show's scenes made twice, alike (the same random draws), from the show's own pictures: the first
// warmed up, the second made after the warm-up, so it never met it.
class WarmedAndCold : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(SHOW_SOURCE_DIR);
        UseVirtualClock(kVirtualEpoch);
        glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        warmed = MakeScenes();
        before = ReadGlState();
        WarmUpDrawing();
        after = ReadGlState();
        colourAfter = ReadBuffer<GLubyte>(GL_RGBA, GL_UNSIGNED_BYTE);
        depthAfter = ReadBuffer<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT);
        nextRandomWarmed = std::rand();

        cold = MakeScenes();
        nextRandomCold = std::rand();
    }
    static void TearDownTestSuite() {
        ReleaseScenes(warmed);
        ReleaseScenes(cold);
        glClearColor(0, 0, 0, 0);
        UseSystemClock();
        std::filesystem::current_path(previousDirectory);
    }

    // Unseeded, as the show meets the generator.
    static Show MakeScenes() {
        std::srand(1);
        Show show;
        show.parts = CreateScenes(TestScreen());
        EXPECT_TRUE(InitScenes(show));
        return show;
    }

    // Scene `index` started directly, at the same time and from the same GL state every time, and its first
    // frames' hashes.
    static std::vector<size_t> FirstFrames(Show& show, int index) {
        std::vector<size_t> frames;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        UseVirtualClock({kVirtualEpoch.seconds + kShowStartMicros / 1000000, 0});
        BeginShow(show, index);
        for (int tick = 0; tick < kFramesPerScene && show.current == index; ++tick) {
            AdvanceVirtualClock(kTickMicros);
            RunTick(show, [&] { frames.push_back(FrameHash()); });
        }
        if (show.current == index)
            show.parts[index]->Stop();
        glPopClientAttrib();
        glPopAttrib();
        return frames;
    }

    static inline std::filesystem::path previousDirectory;
    static inline Show warmed, cold;
    static inline GlState before, after;
    static inline std::vector<GLubyte> colourAfter;
    static inline std::vector<GLfloat> depthAfter;
    static inline int nextRandomWarmed = 0, nextRandomCold = 0;
};

TEST_F(WarmedAndCold, GlStateIsAsBefore) {
    ASSERT_FALSE(warmed.parts.empty()) << "the scene table is empty";
    for (const auto& [name, values] : before)
        EXPECT_EQ(after[name], values) << name;
}

TEST_F(WarmedAndCold, FrameBufferIsCleared) {
    for (size_t i = 0; i < colourAfter.size(); ++i)
        ASSERT_EQ(colourAfter[i], static_cast<GLubyte>(kClearColour[i % 4] * 255 + 0.5f)) << "byte " << i;
    for (size_t i = 0; i < depthAfter.size(); ++i)
        ASSERT_EQ(depthAfter[i], 1.0f) << "pixel " << i;
}

TEST_F(WarmedAndCold, RandomSequenceGoesOnWhereTheScenesLeftIt) {
    EXPECT_EQ(nextRandomWarmed, nextRandomCold);
}

// Every object drawn by the warm-up is where it was, every clock unstarted: the first frames of every scene,
// each started directly, are the same bytes with and without the warm-up.
TEST_F(WarmedAndCold, EverySceneDrawsTheSameFrames) {
    for (int index = 0; index < static_cast<int>(warmed.parts.size()); ++index) {
        const std::vector<size_t> frames = FirstFrames(warmed, index);
        EXPECT_EQ(frames.size(), static_cast<size_t>(kFramesPerScene)) << "scene " << index;
        EXPECT_EQ(frames, FirstFrames(cold, index)) << "scene " << index;
    }
}

// The start-up present shows the cleared frame once, and the show's first frame starts from a cleared buffer
// whatever the swap left in it.
TEST(WarmUpPresenting, ShowsTheClearedFrameOnceAndLeavesItCleared) {
    glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); // a frame that is not the cleared one
    glClearDepth(1.0);
    std::vector<std::vector<GLubyte>> presented;
    WarmUpPresenting([&] {
        presented.push_back(ReadBuffer<GLubyte>(GL_RGBA, GL_UNSIGNED_BYTE));
        glClearColor(1, 0, 0, 1); // what a swap may leave behind
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    });
    const std::vector<GLubyte> cleared = ReadBuffer<GLubyte>(GL_RGBA, GL_UNSIGNED_BYTE);
    const std::vector<GLfloat> depth = ReadBuffer<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT);
    glClearColor(0, 0, 0, 0);

    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], cleared);
    for (size_t i = 0; i < cleared.size(); ++i)
        ASSERT_EQ(cleared[i], static_cast<GLubyte>(kClearColour[i % 4] * 255 + 0.5f)) << "byte " << i;
    for (size_t i = 0; i < depth.size(); ++i)
        ASSERT_EQ(depth[i], 1.0f) << "pixel " << i;
}

} // namespace
