// The tick source: what it posts, and that nothing comes after Stop. How evenly it ticks is measured by
// tools/tickmeter/measure-ticks, not here.

#include "GlTestEnv.h"
#include "driver/TickSource.h"

#include <gtest/gtest.h>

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

} // namespace
