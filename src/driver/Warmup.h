#pragma once

// The GL driver does much of its work at the first draw of each thing: it generates code for each new
// combination of drawing state, tens of milliseconds each, and would do so at the scenes' first frames,
// which would start late. Called once every scene has loaded and before the first one starts, this draws
// every graphics object alive, in each drawing state that the scenes draw such an object in, into one pixel.
// The GL state is left as it was, the frame buffer cleared; no scene is touched.
void WarmUpDrawing();
