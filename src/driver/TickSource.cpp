#include "driver/TickSource.h"

#include "driver/TickCallback.h"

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
