#include "driver/TickSource.h"

#include "driver/TickCallback.h"

#include <pthread.h>
#include <sched.h>
#include <system_error>

TickSource::~TickSource() {
    Stop();
}

bool TickSource::Start() {
    stopping = false;
    try {
        thread = std::thread(&TickSource::Run, this, std::chrono::steady_clock::now());
    } catch (const std::system_error&) {
        return false;
    }
    // Drawing (and a software renderer's own threads) can keep both cores busy; at the lowest real-time
    // priority the tick still comes on time. The thread only sleeps and posts, so it takes nothing from
    // anyone. Where the system does not grant it, the tick runs at normal priority.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &priority);
    return true;
}

void TickSource::Stop() {
    if (!thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void TickSource::Run(std::chrono::steady_clock::time_point start) {
    const std::chrono::milliseconds tick(kTickMs);
    std::unique_lock<std::mutex> lock(mutex);
    for (long n = 1;; ++n) {
        // Waits on the monotonic clock to an absolute time, so no error adds up from tick to tick.
        if (wake.wait_until(lock, start + n * tick, [this] { return stopping; }))
            return;
        TickCallback(kTickMs, nullptr);
    }
}
