#pragma once

#include "TestPng.h"

#include <SDL.h>

// The 1024x768 OpenGL video mode with the show's projection, opened once per test binary by the support
// library's main (SDL video and timer only: no audio, no music), on an X server of the test's own: ctest runs
// one test a process, so no other test's window comes over the windows a test maps or takes its keys.
SDL_Surface* TestScreen();

// Makes every GL error from now on a failure of the test that raised it, naming the call (the test binaries'
// main does so once the video mode is set). False where the context offers no debug output.
bool FailOnGlErrors();

// The pixel of the frame being drawn at design point (x, y): x to the right, y down from the top edge.
Rgba ReadScreenPixel(int x, int y);

// Clears the colour and depth buffers and loads the identity model-view matrix, as the driver does before
// each frame.
void BeginTestFrame();
