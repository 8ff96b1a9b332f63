#pragma once

#include <SDL.h>

// Opens the show's 1024x768 OpenGL mode with its projection in a window of width x height: the multimedia
// library draws the frame into a 1024x768 buffer of its own and scales it into the window with its 4:3 shape
// kept, so the window may be resized by hand too. Null, after a message, when that fails.
SDL_Surface* OpenPreviewWindow(int width, int height);
