// The driver's tick and hand-over with small recording scenes: what runs on which tick, when frames are
// presented, and that every scene is released and deleted once.

#include "EventDeadline.h"
#include "GlTestEnv.h"
#include "driver/SceneTable.h"
#include "driver/Show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::vector<std::string> journal; // what every scene did, in order

class ScriptedScene : public CPart {
public:
    // Draw returns false on its `frames`-th call.
    ScriptedScene(std::string name, int frames) : CPart(nullptr), name(std::move(name)), frames(frames) {}
    ~ScriptedScene() override { journal.push_back(name + ".delete"); }
    bool Init() override { return Log("Init"), true; }
    void Start() override { Log("Start"); }
    void Stop() override { Log("Stop"); }
    bool Draw() override { return Log("Draw"), ++drawn < frames; }
    void Release() override { Log("Release"); }

private:
    void Log(const char* what) { journal.push_back(name + "." + what); }
    std::string name;
    int frames;
    int drawn = 0;
};

class Handover : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        show.parts = {new ScriptedScene("a", 2), new ScriptedScene("b", 1), new ScriptedScene("c", 3)};
    }
    void TearDown() override {
        for (CPart* part : show.parts)
            delete part;
    }
    // Runs one tick and says which journal lines it wrote and whether it presented the frame.
    std::vector<std::string> Tick(bool& presented) {
        const size_t before = journal.size();
        presented = false;
        RunTick(show, [&] { presented = true; });
        return {journal.begin() + before, journal.end()};
    }
    using Lines = std::vector<std::string>;
    Show show;
};

TEST_F(Handover, StopAndNextStartShareATickAndTheLastEndIsNotPresented) {
    ASSERT_TRUE(InitScenes(show));
    EXPECT_EQ(journal, (Lines{"a.Init", "b.Init", "c.Init"}));
    journal.clear();
    BeginShow(show);
    EXPECT_EQ(journal, (Lines{"a.Start"}));

    struct Expected {
        Lines lines;
        bool presented;
        int current;
        bool quit;
    };
    const Expected ticks[] = {
        {{"a.Draw"}, true, 0, false},
        {{"a.Draw", "a.Stop", "b.Start"}, true, 1, false}, // the finished scene's last frame is shown
        {{"b.Draw", "b.Stop", "c.Start"}, true, 2, false}, // a scene's first Draw comes one tick after Start
        {{"c.Draw"}, true, 2, false},
        {{"c.Draw"}, true, 2, false},
        {{"c.Draw", "c.Stop"}, false, 3, true}, // the last scene ends: quit, no swap
    };
    for (const Expected& expected : ticks) {
        bool presented;
        EXPECT_EQ(Tick(presented), expected.lines);
        EXPECT_EQ(presented, expected.presented);
        EXPECT_EQ(show.current, expected.current);
        EXPECT_EQ(show.quit, expected.quit);
    }
}

TEST_F(Handover, EventsDriveTheShow) {
    InitScenes(show);
    BeginShow(show);
    int presented = 0;
    const Present count = [&] { ++presented; };
    auto send = [&](SDL_Event event) { HandleEvent(show, event, count); };

    SDL_Event tick{};
    tick.type = SDL_USEREVENT;
    send(tick);
    EXPECT_EQ(presented, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    send(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    send(motion);
    EXPECT_FALSE(show.quit) << "keys other than Escape and other events do nothing";
    EXPECT_EQ(presented, 1);

    key.key.keysym.sym = SDLK_ESCAPE;
    send(key);
    EXPECT_TRUE(show.quit);

    show.quit = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(show.quit) << "a quit request from the window system ends the show like Escape";
}

TEST_F(Handover, EscapeWaitingBehindPiledUpTicksIsHeardAtTheNextTick) {
    InitScenes(show);
    BeginShow(show);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    int presented = 0;
    SDL_Event tick{};
    tick.type = SDL_USEREVENT;
    HandleEvent(show, tick, [&] { ++presented; });
    EXPECT_EQ(presented, 1) << "other keys waiting do not stop the ticks";

    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    journal.clear();
    HandleEvent(show, tick, [&] { ++presented; });
    EXPECT_TRUE(show.quit);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(journal.empty()) << "the tick is not drawn";

    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
}

// What waits in the queue when the loop comes to it: ticks that piled up while a frame was drawn, and
// perhaps an end request behind them.
struct Queued {
    const char* name;
    int ticks;
    SDL_EventType behind; // SDL_NOEVENT: nothing
    int draws;            // how many ticks the loop draws before it ends
};

void PrintTo(const Queued& queued, std::ostream* out) {
    *out << queued.name;
}

// The loop takes microseconds; a loop still waiting after this waits for an event that will never come.
constexpr std::chrono::seconds kLoopLimit{20};

// How often the calling thread gave up its core of its own accord (slept or waited for something). Being
// preempted on a busy machine does not count, so this tells a loop that sleeps from one that is only slow.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

class QueuedEvents : public Handover, public ::testing::WithParamInterface<Queued> {};

TEST_P(QueuedEvents, TicksAreTakenBackToBackAndAnEndRequestBehindThemEndsTheLoopAtOnce) {
    const Queued& queued = GetParam();
    InitScenes(show);
    BeginShow(show);
    SDL_Event event{};
    SDL_PumpEvents();
    while (SDL_PollEvent(&event)) {
    }
    event.type = SDL_USEREVENT;
    for (int i = 0; i < queued.ticks; ++i)
        ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
    SDL_Event end{};
    end.type = queued.behind;
    end.key.keysym.sym = SDLK_ESCAPE;
    if (queued.behind != SDL_NOEVENT) {
        ASSERT_EQ(SDL_PushEvent(&end), 0) << SDL_GetError();
    }
    journal.clear();
    int presented = 0;
    long switches;
    {
        const EventDeadline deadline(kLoopLimit);
        const long before = VoluntarySwitches();
        RunEventLoop(show, [&] { ++presented; });
        switches = VoluntarySwitches() - before;
        ASSERT_FALSE(deadline.Passed()) << "the loop was still waiting after " << kLoopLimit.count()
                                        << " s: an event it waited for never came";
    }
    EXPECT_TRUE(show.quit);
    EXPECT_EQ(switches, 0) << "the loop slept or waited although events were queued";
    const auto draws = std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
        return line.find(".Draw") != std::string::npos;
    });
    EXPECT_EQ(draws, queued.draws);
    EXPECT_EQ(presented, std::max(queued.draws - 1, 0)) << "the show's last tick presents nothing";
    while (SDL_PollEvent(&event)) {
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, QueuedEvents,
                         ::testing::Values(
                             // six draw the show to its end; the loop ends on the seventh
                             Queued{"SevenTicks", 7, SDL_NOEVENT, 6},
                             Queued{"EscapeBehindThreeTicks", 3, SDL_KEYDOWN, 0},
                             Queued{"QuitRequestBehindThreeTicks", 3, SDL_QUIT, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handover, EarlyEndReleasesAndDeletesEverySceneOnce) {
    InitScenes(show);
    BeginShow(show);
    bool presented;
    Tick(presented);
    journal.clear();
    ReleaseScenes(show); // as after Escape during the first scene: b and c were never started
    EXPECT_EQ(journal, (Lines{"a.Release", "a.delete", "b.Release", "b.delete", "c.Release", "c.delete"}));
    for (CPart* part : show.parts)
        EXPECT_EQ(part, nullptr);
}

class FailingScene : public ScriptedScene {
public:
    FailingScene() : ScriptedScene("bad", 1) {}
    bool Init() override { return false; }
};

TEST_F(Handover, InitStopsAtTheFirstFailure) {
    delete show.parts[1];
    show.parts[1] = new FailingScene;
    journal.clear();
    EXPECT_FALSE(InitScenes(show));
    EXPECT_EQ(journal, (Lines{"a.Init"})) << "the scenes after a failure are not initialised";
}

TEST(SceneTable, BuildsEverySceneInShowOrder) {
    const std::vector<CPart*> parts = CreateScenes(TestScreen());
    EXPECT_EQ(parts.size(), kSceneTable.size());
    for (CPart* part : parts) {
        EXPECT_NE(part, nullptr);
        part->Release();
        delete part;
    }
}

} // namespace
