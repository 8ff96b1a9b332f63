/*
 * Starts SDL with video alone, opens the show's OpenGL window and sets its projection, giving up
 * with null at the first failure.
 */
#include "RenderScreen.h"
#include "GlErrors.h"

#include "driver/LeakCheck.h"
#include "driver/Show.h"

#include <cstdio>
#include <cstdlib>

SDL_Surface* OpenRenderScreen() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    std::atexit(SDL_Quit);
    // SDL reads this attribute when the mode is set, so it must come before SetShowVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* screen = SetShowVideoMode();
    if (!screen) {
        std::printf("Unable to set 1024x768 video: %s\n", SDL_GetError());
        return nullptr;
    }
    PrintGlErrors();
    SetUpProjection(screen);
    KeepGlDriverLoaded();
    return screen;
}
