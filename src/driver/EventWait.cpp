#include "driver/EventWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kWindowEventLookMs{10};

std::mutex mutex;
std::condition_variable wake;
bool posted = false; // a tick was posted since the waiter last looked in the queue

} // namespace

void WaitForEvent(SDL_Event& event) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Cleared before looking: a tick posted after this is either found in the queue now or ends the wait
        // below at once, so no wake-up is lost.
        posted = false;
        lock.unlock();
        if (SDL_PollEvent(&event))
            return;
        lock.lock();
        wake.wait_for(lock, kWindowEventLookMs, [] { return posted; });
    }
}

void WakeEventWait() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted = true;
    }
    wake.notify_one();
}
