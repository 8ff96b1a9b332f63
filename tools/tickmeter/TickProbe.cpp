// Loaded into the show with LD_PRELOAD: notes the monotonic time of every tick that is posted
// (SDL_PushEvent of a user event) and of every tick that the main thread receives (SDL_WaitEvent), and at
// exit writes the statistics of both to the file named by TICK_PROBE_OUT (standard error without it).

#include "TickStats.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <string>

namespace {

constexpr int kMaxTicks = 1 << 16; // half an hour of ticks

struct TickLog {
    double ms[kMaxTicks];
    std::atomic<int> count{0};

    void Note() {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int index = count.fetch_add(1);
        if (index < kMaxTicks)
            ms[index] = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
    std::vector<double> Times() const {
        const int n = count.load() < kMaxTicks ? count.load() : kMaxTicks;
        return std::vector<double>(ms, ms + n);
    }
};

TickLog posted;
TickLog received;

template <class Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Report {
    // Processes that the program starts would inherit the probe and overwrite the report at their exit:
    // only this process is probed.
    Report() {
        if (const char* path = std::getenv("TICK_PROBE_OUT"))
            outPath = path;
        unsetenv("TICK_PROBE_OUT");
        unsetenv("LD_PRELOAD");
    }
    ~Report() {
        std::FILE* out = outPath.empty() ? stderr : std::fopen(outPath.c_str(), "w");
        if (!out)
            return;
        std::fprintf(out, "{\n  \"posted\": %s,\n  \"received\": %s\n}\n", StatsJson(posted.Times()).c_str(),
                     StatsJson(received.Times()).c_str());
        if (out != stderr)
            std::fclose(out);
    }
    std::string outPath;
} report;

} // namespace

extern "C" int SDL_PushEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PushEvent");
    if (event && event->type == SDL_USEREVENT)
        posted.Note();
    return real(event);
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_WaitEvent");
    const int result = real(event);
    if (result == 1 && event && event->type == SDL_USEREVENT)
        received.Note();
    return result;
}
