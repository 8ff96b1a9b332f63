#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The show's tick: a thread of ours that posts tick n (one user event, through TickCallback) at
// start + n x 33 ms on the monotonic clock. The multimedia library's timer rounds its intervals up to 10 ms
// and would tick every 40 ms; sleeping to absolute deadlines keeps every tick within a fraction of a
// millisecond of its time and never lets the schedule drift. A tick whose time has passed (the machine
// stalled) is posted at once, so late ticks come back to back and the schedule does not slip.
class TickSource {
public:
    TickSource() = default;
    ~TickSource(); // stops a running source
    TickSource(const TickSource&) = delete;
    TickSource& operator=(const TickSource&) = delete;

    bool Start(); // the first tick comes 33 ms from now; false when no thread could be started
    void Stop();  // no tick is posted after this returns

private:
    void Run(std::chrono::steady_clock::time_point start);

    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};
