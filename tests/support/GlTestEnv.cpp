/*
 * Supplies the test binaries' main, which registers an environment that GoogleTest sets up before
 * the first test and tears down after the last. Set-up goes in order through display, SDL, video
 * mode, GL error watching and projection, and a failed assertion ends it there. The helpers for
 * pixels and frames work in the GL context it opened.
 */
#include "GlTestEnv.h"
#include "GlErrors.h"
#include "RgbImage.h"
#include "XvfbServer.h"

#include "driver/LeakCheck.h"
#include "driver/Show.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

SDL_Surface* screen = nullptr;

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Comes before SDL_Init, whose video start-up connects to the X display.
        ASSERT_TRUE(UseOwnDisplay()) << "could not start Xvfb";
        ASSERT_GE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        screen = SetShowVideoMode();
        ASSERT_NE(screen, nullptr) << "no OpenGL video mode (is there an X display?): " << SDL_GetError();
        ASSERT_TRUE(FailOnGlErrors()) << "the GL context offers no debug output";
        SetUpProjection(screen);
        KeepGlDriverLoaded();
    }
    void TearDown() override { SDL_Quit(); }
};

} // namespace

SDL_Surface* TestScreen() {
    return screen;
}

bool FailOnGlErrors() {
    return WatchGlErrors([](const std::string& message) { ADD_FAILURE() << kGlErrorPrefix << message; });
}

Rgba ReadScreenPixel(int x, int y) {
    Rgba c{};
    ReadFromFrameBeingDrawn();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: on the 768-row screen, y = 0 reads GL row 767.
    glReadPixels(x, kScreenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

void BeginTestFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);
    return RUN_ALL_TESTS();
}
