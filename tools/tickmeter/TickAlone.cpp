// tick-alone: the show's tick source by itself, for the tick probe to time: the show's wait for events,
// receiving ticks for the given seconds (default 20) and nothing else. With --library-timer it ticks with the
// multimedia library's timer instead (the way that comes every 40 ms), to compare.

#include "driver/EventWait.h"
#include "driver/TickCallback.h"
#include "driver/TickSource.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool libraryTimer = false;
    double seconds = 20;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (std::strcmp(argv[i], "--library-timer") == 0)
            libraryTimer = true;
        else if ((seconds = std::strtod(argv[i], &end)) <= 0 || *end != '\0') {
            std::fprintf(stderr, "usage: tick-alone [--library-timer] [SECONDS]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    TickSource ticks;
    SDL_TimerID timer = nullptr;
    if (libraryTimer)
        timer = SDL_AddTimer(kTickMs, TickCallback, nullptr);
    else
        ticks.Start();

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    SDL_Event event;
    while (std::chrono::steady_clock::now() < end)
        WaitForEvent(event);

    if (libraryTimer)
        SDL_RemoveTimer(timer);
    ticks.Stop();
    SDL_Quit();
    return 0;
}
