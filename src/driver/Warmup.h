#pragma once

#include <functional>

// The GL driver does much of its work at the first draw of each thing: it generates code for each new
// combination of drawing state, tens of milliseconds each, and would do so at the scenes' first frames,
// which would start late. Called once every scene has loaded and before the first one starts, this draws
// every graphics object alive, in each drawing state that the scenes draw such an object in, into one pixel.
// The GL state is left as it was, the frame buffer cleared; no scene is touched.
void WarmUpDrawing();

// The window's first buffer swap sets up how frames reach the screen, some 50 ms, and would hold up the first
// scene's second frame. Called once before the first scene starts, this presents the cleared frame (the black
// that the show starts on) and leaves the frame buffer cleared.
void WarmUpPresenting(const std::function<void()>& present);
