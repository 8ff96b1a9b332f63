/*
 * Pushes the event before waking the waiter, so that the woken loop can find it queued.
 */
#include "driver/TickCallback.h"

#include "driver/EventWait.h"

Uint32 TickCallback(Uint32 interval, void*) {
    SDL_Event event;
    event.type = SDL_USEREVENT;
    event.user.code = 0;
    event.user.data1 = nullptr;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
    WakeEventWait();
    return interval;
}
