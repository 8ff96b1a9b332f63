#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A limit for a test that waits on the event queue for something that may never come (a tick, the event
// that ends the event loop): once `limit` has passed, quit requests are pushed into the queue, again and
// again until the deadline is destroyed, so that the show's wait and its event loop (which ends at the event
// after a quit) return. The test then fails with its own message when Passed() says so.
class EventDeadline {
public:
    explicit EventDeadline(std::chrono::seconds limit);
    ~EventDeadline();
    EventDeadline(const EventDeadline&) = delete;
    EventDeadline& operator=(const EventDeadline&) = delete;

    bool Passed() const { return passed; }

private:
    void Run(std::chrono::seconds limit);

    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> passed{false};
    std::thread thread;
};
