/*
 * Sends the supervisor a beat from a thread of its own until the destructor wakes and joins it.
 */
#include "Heartbeat.h"

#include "FailureReport.h"
#include "SupervisorLink.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kBeat{500};

} // namespace

Heartbeat::Heartbeat() {
    thread = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex);
        // A timeout gives false and so a beat; `stopping` ends the wait early.
        while (!wake.wait_for(lock, kBeat, [this] { return stopping; }))
            if (!InSceneCode())
                SayToSupervisor(Say::kAlive);
    });
}

Heartbeat::~Heartbeat() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}
