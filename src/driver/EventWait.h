#pragma once

#include <SDL.h>

// The event loop's wait. The multimedia library's own wait for an event looks for one every 10 ms, so a tick
// posted from another thread waited up to 10 ms to be seen and frames started at random after their ticks.
// This one sleeps until a tick is posted (TickCallback wakes it) and takes the next event at once; with no
// tick coming it still looks for window events (keys, quit requests) every 10 ms, as the library's wait
// did. Returns with the next event; events that wait already (queued ticks) come back to back without
// sleeping.
void WaitForEvent(SDL_Event& event);
// The same for `limitMs` at most: false when no event came.
bool WaitForEvent(SDL_Event& event, int limitMs);

// Wakes a waiting WaitForEvent; called from the tick's thread after each tick is posted.
void WakeEventWait();
