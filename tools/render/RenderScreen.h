#pragma once

#include <SDL.h>

// Brings up the multimedia library's video only (no timer, no audio) and opens the show's 1024x768 OpenGL
// mode with its projection; every GL error from then on is printed on standard error. Null, after the show's
// own message, when that fails.
SDL_Surface* OpenRenderScreen();
