#include "RealTimePlayback.h"

namespace {

constexpr int kEventsTakenAtOnce = 64;

// Ticks posted before a stop belong to the old schedule.
void DropWaitingTicks() {
    SDL_Event events[kEventsTakenAtOnce];
    while (SDL_PeepEvents(events, kEventsTakenAtOnce, SDL_GETEVENT, SDL_EVENTMASK(SDL_USEREVENT)) > 0) {
    }
}

} // namespace

void RealTimePlayback::Start(double seconds, bool withMusic) {
    Stop();
    if (music && withMusic)
        music->PlayFrom(seconds);
    ticks.Start();
}

void RealTimePlayback::Stop() {
    ticks.Stop();
    if (music)
        music->Halt();
    DropWaitingTicks();
}
