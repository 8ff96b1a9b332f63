// Loaded into the show with LD_PRELOAD: notes the monotonic time of every tick that is posted
// (SDL_PushEvent of a user event) and of every tick that the main thread receives (SDL_PollEvent or
// SDL_WaitEvent), and writes the statistics of both to the file named by TICK_PROBE_OUT (standard error
// without it): once TICK_PROBE_SECONDS have passed since the first tick, or else at exit. A show that draws
// slower than it ticks handles a quit request only after its queued ticks, so the report must not wait for
// the exit.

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

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The times of one kind of tick. One thread writes (the tick thread posts, the main thread receives); a
// time is published by the count after it is stored, so other threads may read the log at any moment.
struct TickLog {
    double ms[kMaxTicks];
    std::atomic<int> count{0};

    void Note(double now) {
        const int index = count.load(std::memory_order_relaxed);
        if (index >= kMaxTicks)
            return;
        ms[index] = now;
        count.store(index + 1, std::memory_order_release);
    }
    std::vector<double> Times() const {
        return std::vector<double>(ms, ms + count.load(std::memory_order_acquire));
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
        if (const char* seconds = std::getenv("TICK_PROBE_SECONDS"))
            windowMs = std::atof(seconds) * 1000;
        unsetenv("TICK_PROBE_OUT");
        unsetenv("TICK_PROBE_SECONDS");
        unsetenv("LD_PRELOAD");
    }
    ~Report() { Write(); }
    // Writes the report once; later calls do nothing.
    void Write() {
        if (written.exchange(true))
            return;
        std::FILE* out = outPath.empty() ? stderr : std::fopen(outPath.c_str(), "w");
        if (!out)
            return;
        std::fprintf(out, "{\n  \"posted\": %s,\n  \"received\": %s\n}\n", StatsJson(posted.Times()).c_str(),
                     StatsJson(received.Times()).c_str());
        if (out != stderr)
            std::fclose(out);
    }
    std::string outPath;
    double windowMs = 0; // 0: report at exit
    std::atomic<bool> written{false};
} report;

} // namespace

extern "C" int SDL_PushEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PushEvent");
    if (event && event->type == SDL_USEREVENT) {
        const double now = NowMs();
        posted.Note(now);
        if (report.windowMs > 0 && now - posted.ms[0] >= report.windowMs)
            report.Write();
    }
    return real(event);
}

// The show takes its events with SDL_PollEvent; older builds waited with SDL_WaitEvent, which polls inside
// the library: a tick is noted once, by the outermost of the two.
thread_local bool taking = false;

template <class Take> int NoteReceived(Take take, SDL_Event* event) {
    if (taking)
        return take(event);
    taking = true;
    const int result = take(event);
    taking = false;
    if (result == 1 && event && event->type == SDL_USEREVENT)
        received.Note(NowMs());
    return result;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_WaitEvent");
    return NoteReceived(real, event);
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    return NoteReceived(real, event);
}
