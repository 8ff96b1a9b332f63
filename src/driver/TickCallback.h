#pragma once

#include <SDL.h>

constexpr Uint32 kTickMs = 33; // about 30 frames per second; every per-frame motion is paced by it

// The timer callback: posts one user event (code 0, no data) for the main thread to draw a frame, wakes the
// event loop's wait for it, and keeps the timer's period. Runs on the timer thread and touches nothing else.
Uint32 TickCallback(Uint32 interval, void* unused);
