#include "driver/EventWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kWindowEventLookMs{10};
constexpr int kForever = -1;

std::mutex mutex;
std::condition_variable wake;
bool posted = false; // a tick was posted since the waiter last looked in the queue

} // namespace

void WaitForEvent(SDL_Event& event) {
    while (!WaitForEvent(event, kForever)) {
    }
}

bool WaitForEvent(SDL_Event& event, int limitMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Cleared before looking: a tick posted after this is either found in the queue now or ends the wait
        // below at once, so no wake-up is lost.
        posted = false;
        lock.unlock();
        if (SDL_PollEvent(&event))
            return true;
        lock.lock();
        if (limitMs != kForever && std::chrono::steady_clock::now() >= limit)
            return false;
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
