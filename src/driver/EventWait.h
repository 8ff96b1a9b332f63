#pragma once

#include <SDL.h>

#include <chrono>

// How often a wait with no tick coming looks for window events (keys, quit requests): as often as the
// multimedia library's own wait does.
constexpr std::chrono::milliseconds kWindowEventLookMs{10};

// The event loop's wait. The multimedia library's own wait for an event looks for one every 10 ms, so a tick
// posted from another thread waited up to 10 ms to be seen and frames started at random after their ticks.
// This one sleeps until a tick is posted (TickCallback wakes it) and takes the next event at once; with no
// tick coming it still looks for window events every `lookEvery`. Returns with the next event; events that
// wait already (queued ticks) come back to back without sleeping.
void WaitForEvent(SDL_Event& event, std::chrono::milliseconds lookEvery = kWindowEventLookMs);

// Wakes a waiting WaitForEvent; called from the tick's thread after each tick is posted.
void WakeEventWait();
