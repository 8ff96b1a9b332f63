/*
 * Runs a thread that sleeps until the destructor sets done or the limit passes, and from then on
 * pushes a quit event about every 10 ms until done is set. The mutex is free during each wait,
 * which lets the destructor in.
 */
#include "EventDeadline.h"

#include "driver/EventWait.h"

#include <SDL.h>

namespace {

constexpr std::chrono::milliseconds kPushAgain{10};

} // namespace

// thread is declared last, so the mutex, the condition variable and the flags exist before Run
// uses them.
EventDeadline::EventDeadline(std::chrono::seconds limit) : thread(&EventDeadline::Run, this, limit) {}

EventDeadline::~EventDeadline() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    wake.notify_one();
    thread.join();
}

void EventDeadline::Run(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex);
    if (wake.wait_for(lock, limit, [this] { return done; }))
        return;
    passed = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    do {
        SDL_PushEvent(&quit);
        WakeEventWait();
    } while (!wake.wait_for(lock, kPushAgain, [this] { return done; }));
}
