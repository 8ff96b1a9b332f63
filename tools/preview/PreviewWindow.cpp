/*
 * Sets the OpenGL mode at the show's fixed size first and resizes the X11 window afterwards, so
 * the size asked for never reaches SDL_SetVideoMode.
 */
#include "PreviewWindow.h"
#include "GlErrors.h"

#include "driver/LeakCheck.h"
#include "driver/Show.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

constexpr Uint32 kWindowFlags = SDL_OPENGL | SDL_RESIZABLE;

void ResizeWindow(int width, int height) {
    SDL_SysWMinfo info;
    // SDL_GetWMInfo needs the version filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL's event thread may share this display connection, so the Xlib calls stay between its
    // lock and unlock.
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    XResizeWindow(info.info.x11.display, info.info.x11.window, width, height);
    // Xlib only queues the request; the flush sends it.
    XFlush(info.info.x11.display);
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}

} // namespace

SDL_Surface* OpenPreviewWindow(int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, kWindowFlags);
    if (!screen) {
        std::printf("Unable to set 1024x768 video: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_WM_SetCaption("show-preview", "show-preview");
    PrintGlErrors();
    SetUpProjection(screen);
    KeepGlDriverLoaded();
    if (width != kScreenWidth || height != kScreenHeight)
        ResizeWindow(width, height);
    return screen;
}
