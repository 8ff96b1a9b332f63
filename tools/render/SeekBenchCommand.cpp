#include "RenderCommands.h"
#include "Summary.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSeeks = 100;
constexpr int kSteps = 30;        // places at which a tick forward and a tick back are timed
constexpr unsigned kTickSeed = 1; // the same targets in every run
constexpr int kMissingScene = -1; // a target past the end of the show

// Milliseconds from the call to the frame drawn (glFinish waits for the GL).
template <class Action> double TimedMs(Action action) {
    const Clock::time_point begin = Clock::now();
    action();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void PrintRow(const std::string& label, const std::vector<double>& ms) {
    const Summary summary = Summarise(ms);
    std::printf("%-24s %6zu %9.1f %9.1f %9.1f\n", label.c_str(), ms.size(), summary.median, summary.p95,
                summary.max);
}

} // namespace

// Seeks to ticks drawn at random over the whole show, each timed until its frame is drawn, in a table per
// target scene; then a tick forward and a tick back from random places, as a paused viewer steps.
int RunSeekBench(OfflineShow& show) {
    ShowSeek& seek = show.Seek();
    const double timelineMs = TimedMs([&] { seek.Timeline(); });
    const int lastTick = seek.LastTick();
    if (lastTick < 1) {
        std::fprintf(stderr, "show-render: the show has no frame to seek to\n");
        return 1;
    }
    std::mt19937 random(kTickSeed);
    std::uniform_int_distribution<int> anyTick(1, lastTick);

    std::vector<std::vector<double>> seekMs(seek.SceneCount());
    std::vector<double> allSeeksMs;
    for (int i = 0; i < kSeeks; ++i) {
        const int target = anyTick(random);
        bool drawn = false;
        const double ms = TimedMs([&] { drawn = seek.SeekTo(target); });
        const int scene = seek.SceneAt(target);
        if (!drawn || scene == kMissingScene) {
            std::fprintf(stderr, "show-render: no frame at tick %d\n", target);
            return 1;
        }
        seekMs[scene].push_back(ms);
        allSeeksMs.push_back(ms);
    }
    std::vector<double> forwardMs, backMs;
    // The seek to the starting place is finished first, so that its drawing is not timed with the step.
    const auto goTo = [&](int tick) { TimedMs([&] { seek.SeekTo(tick); }); };
    for (int i = 0; i < kSteps; ++i) {
        const int at = anyTick(random);
        goTo(at);
        if (at < lastTick)
            forwardMs.push_back(TimedMs([&] { seek.SeekTo(at + 1); }));
        goTo(at);
        if (at > 1)
            backMs.push_back(TimedMs([&] { seek.SeekTo(at - 1); }));
    }

    std::printf("first walk through the whole show (timeline and checkpoints): %.1f ms\n", timelineMs);
    std::printf("%-24s %6s %9s %9s %9s\n", "seek into scene", "seeks", "median ms", "p95 ms", "max ms");
    for (int i = 0; i < seek.SceneCount(); ++i)
        PrintRow(std::to_string(i) + " " + seek.SceneName(i), seekMs[i]);
    PrintRow("any", allSeeksMs);
    PrintRow("one tick ahead", forwardMs);
    PrintRow("one tick back", backMs);
    return 0;
}
