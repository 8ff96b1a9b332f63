// The show's own scenes on the virtual clock: a stall of several seconds in the middle of every scene, Escape
// or a quit request in every scene through the show's own event loop, and the mark by which the tick meter
// (tools/tickmeter) tells the scenes apart.

#include "EventDeadline.h"
#include "GlTestEnv.h"
#include "StallPass.h"
#include "driver/SceneTable.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

// The loop ends at the second event waiting for it; one still running after this waits for a third.
constexpr std::chrono::seconds kLoopLimit{20};

// The show's own pictures: the tests run where the show looks for data/.
class InSourceTree {
public:
    InSourceTree() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(SHOW_SOURCE_DIR);
    }
    ~InSourceTree() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// The show's scenes, watched and initialised on the virtual clock.
class WatchedShow : public ::testing::Test {
protected:
    void SetUp() override {
        show.parts = CreateWatchedScenes(TestScreen(), calls);
        ASSERT_TRUE(InitScenes(show));
    }
    void TearDown() override {
        if (!show.parts.empty() && show.parts.front())
            ReleaseScenes(show);
    }
    int SceneCount() const { return static_cast<int>(calls.size()); }

    InSourceTree inSourceTree;
    VirtualTime virtualTime;
    std::vector<SceneCalls> calls;
    Show show;
};

TEST_F(WatchedShow, EveryScenePlaysThroughStallsAndTheShowEnds) {
    BeginShow(show);
    const int ticks = PlayWithStalls(show);
    ASSERT_TRUE(show.quit) << "the show did not end within " << ticks << " ticks";
    EXPECT_EQ(show.current, SceneCount());
    for (int i = 0; i < SceneCount(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        EXPECT_EQ(calls[i].init, 1);
        EXPECT_EQ(calls[i].start, 1);
        EXPECT_EQ(calls[i].stop, 1);
        EXPECT_GT(calls[i].draw, kFramesBetweenStalls) << "the scene went on drawing after a stall";
    }
    ReleaseScenes(show);
    for (const SceneCalls& scene : calls)
        EXPECT_TRUE(scene.release == 1 && scene.deleted);
}

// The tick probe counts the scenes started by their perspective-correction hints: each Start sets the hint,
// and nothing a scene draws or stops sets it again.
TEST_F(WatchedShow, EveryStartAndNothingElseSetsThePerspectiveHint) {
    const auto hint = [] {
        GLint mode = 0;
        glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &mode);
        return mode;
    };
    for (int i = 0; i < SceneCount(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
        show.parts[i]->Start();
        EXPECT_EQ(hint(), GL_NICEST);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
        for (int frame = 0; frame < kFramesBetweenStalls; ++frame) {
            AdvanceVirtualClock(kStallTickMicros);
            BeginTestFrame();
            show.parts[i]->Draw();
        }
        show.parts[i]->Stop();
        EXPECT_EQ(hint(), GL_FASTEST);
    }
}

// Drops whatever the window system has queued, so that the loop sees only the test's events.
void DrainEvents() {
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PollEvent(&event)) {
    }
}

void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

SDL_Event EscapeKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_ESCAPE;
    return event;
}

SDL_Event QuitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event Tick() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    return event;
}

struct EarlyEnd {
    const char* name;
    SDL_Event (*event)();
};

void PrintTo(const EarlyEnd& end, std::ostream* out) {
    *out << end.name;
}

class EndedEarly : public WatchedShow, public ::testing::WithParamInterface<std::tuple<EarlyEnd, int>> {};

TEST_P(EndedEarly, InTheMiddleOfEverySceneEndsOnTheNextEventAndReleasesEverySceneOnce) {
    const auto [end, scene] = GetParam();
    // The show begins at the scene (as the offline renderer's previews do) and goes past its first stall:
    // mid-scene, with its script under way.
    BeginShow(show, scene);
    PlayWithStalls(show,
                   [&] { return show.current > scene || calls[scene].draw > kFramesBetweenStalls + 1; });
    ASSERT_EQ(show.current, scene) << "the scene ended before its second stall";
    const int drawn = calls[scene].draw;

    DrainEvents();
    Push(end.event());
    Push(Tick()); // the tick after the end is dropped: nothing more is drawn
    {
        const EventDeadline deadline(kLoopLimit);
        RunEventLoop(show, [] { SDL_GL_SwapBuffers(); });
        ASSERT_FALSE(deadline.Passed()) << "the loop did not end at the event after the end request";
    }
    EXPECT_TRUE(show.quit);
    EXPECT_EQ(calls[scene].draw, drawn);
    EXPECT_EQ(calls[scene].stop, 0) << "a scene ended early goes from current to released without Stop";

    ReleaseScenes(show);
    for (int i = 0; i < SceneCount(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        EXPECT_EQ(calls[i].release, 1);
        EXPECT_TRUE(calls[i].deleted);
        EXPECT_EQ(calls[i].start, i == scene ? 1 : 0);
    }
    DrainEvents();
}

const EarlyEnd kEscape{"Escape", EscapeKey};
const EarlyEnd kQuitRequest{"QuitRequest", QuitRequest};
const int kShowScenes = static_cast<int>(kSceneTable.size());

INSTANTIATE_TEST_SUITE_P(Escape, EndedEarly,
                         ::testing::Combine(::testing::Values(kEscape), ::testing::Range(0, kShowScenes)),
                         [](const auto& info) { return "Scene" + std::to_string(std::get<1>(info.param)); });
INSTANTIATE_TEST_SUITE_P(QuitRequest, EndedEarly,
                         ::testing::Combine(::testing::Values(kQuitRequest),
                                            ::testing::Values(kShowScenes - 1)),
                         [](const auto& info) { return "Scene" + std::to_string(std::get<1>(info.param)); });

} // namespace
