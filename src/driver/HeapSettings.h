#pragma once

// The GL driver allocates a temporary of several megabytes for each glDrawPixels and frees it when the frame
// is drawn. With the C library's default thresholds such blocks are mapped and unmapped around each draw,
// or the heap's top is given back to the kernel and faulted in again, every frame. Called once at start-up,
// before anything allocates much: blocks up to 32 MB come from the heap, and freed memory stays there for
// the next frame.
void KeepFreedMemoryForReuse();
