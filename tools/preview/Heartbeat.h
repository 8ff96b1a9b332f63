#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// "alive" to the supervisor every half second, on a thread of its own, while the preview's thread is out of
// scene code (FailureReport.h): a hang is time spent in scene code only, not in the preview's own work (a
// swap of the buffers, a picture decoded, a heavy machine). The preview's thread says where it stands after
// every event besides.
class Heartbeat {
public:
    Heartbeat();
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};
