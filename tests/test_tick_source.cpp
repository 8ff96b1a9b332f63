// The tick source: what it posts, that nothing comes after Stop, and that the event loop's wait sees a tick
// as soon as it is posted. How evenly it ticks is measured by tools/tickmeter/measure-ticks, not here.

#include "EventDeadline.h"
#include "GlTestEnv.h"
#include "driver/EventWait.h"
#include "driver/TickCallback.h"
#include "driver/TickSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// Waits for the next user event, for at most about a second; false when none came.
bool NextTick(SDL_Event& event) {
    for (int i = 0; i < 100; ++i) {
        if (SDL_PollEvent(&event) && event.type == SDL_USEREVENT)
            return true;
        SDL_Delay(10);
    }
    return false;
}

TEST(TickSource, PostsPlainUserEventsUntilStopped) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    TickSource ticks;
    ASSERT_TRUE(ticks.Start());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(NextTick(event)) << "tick " << i;
        EXPECT_EQ(event.user.code, 0);
        EXPECT_EQ(event.user.data1, nullptr);
        EXPECT_EQ(event.user.data2, nullptr);
    }
    ticks.Stop();
    while (SDL_PollEvent(&event)) {
    }
    EXPECT_FALSE(NextTick(event)) << "a tick after Stop";
    ticks.Stop(); // a second Stop does nothing
}

// Both threads of the test below run at the lowest real-time priority where the system grants it, as the
// show's tick thread does: on a busy machine a woken thread may otherwise wait several milliseconds for a
// core, whatever woke it. No priority makes a 10 ms poll look sooner.
class RealTimeWhileAlive {
public:
    RealTimeWhileAlive() {
        pthread_getschedparam(pthread_self(), &policy, &previous);
        sched_param lowest{};
        lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest);
    }
    ~RealTimeWhileAlive() { pthread_setschedparam(pthread_self(), policy, &previous); }
    RealTimeWhileAlive(const RealTimeWhileAlive&) = delete;
    RealTimeWhileAlive& operator=(const RealTimeWhileAlive&) = delete;

private:
    int policy = SCHED_OTHER;
    sched_param previous{};
};

// Each tick is posted from another thread a few milliseconds into a wait. A wait that looked for events every
// 10 ms, as the library's own does, would see every one about 7 ms late; the median of many ticks stays clear
// of a busy machine's odd late wake-up.
TEST(EventWait, ReceivesATickWithinACoupleOfMillisecondsOfItsPosting) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTicks = 15;
    constexpr auto kIntoTheWait = std::chrono::milliseconds(3);
    constexpr auto kLookForTheWait = std::chrono::microseconds(100);
    constexpr auto kAllTicksLimit = std::chrono::seconds(30); // the ticks take a tenth of a second
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PollEvent(&event)) {
    }
    const RealTimeWhileAlive receiverPriority;
    std::atomic<int> waiting{0}; // the number of the wait the main thread is in
    std::atomic<Clock::rep> postedAt{0};
    std::thread poster([&] {
        const RealTimeWhileAlive posterPriority;
        for (int i = 1; i <= kTicks; ++i) {
            while (waiting.load() < i)
                std::this_thread::sleep_for(kLookForTheWait);
            std::this_thread::sleep_for(kIntoTheWait);
            postedAt.store(Clock::now().time_since_epoch().count());
            TickCallback(kTickMs, nullptr);
        }
    });
    std::vector<double> latenciesMs;
    {
        const EventDeadline deadline(kAllTicksLimit);
        for (int i = 1; i <= kTicks && !deadline.Passed(); ++i) {
            waiting.store(i);
            do
                WaitForEvent(event);
            while (event.type != SDL_USEREVENT && !deadline.Passed());
            const Clock::duration latency =
                Clock::now().time_since_epoch() - Clock::duration(postedAt.load());
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(latency).count());
        }
        waiting.store(kTicks); // a poster still waiting for a wait posts the rest and ends
        poster.join();
        ASSERT_FALSE(deadline.Passed()) << "tick " << latenciesMs.size() << " of " << kTicks
                                        << " was not received within " << kAllTicksLimit.count() << " s";
    }
    std::nth_element(latenciesMs.begin(), latenciesMs.begin() + kTicks / 2, latenciesMs.end());
    EXPECT_LE(latenciesMs[kTicks / 2], 2.0) << "median milliseconds from posting to receiving";
}

} // namespace
