#pragma once

#include <string>
#include <vector>

// How evenly a series of ticks came, against the show's 33 ms tick.
struct TickStats {
    int ticks = 0;
    double meanIntervalMs = 0;
    double stdDevIntervalMs = 0;
    double maxIntervalOffMs = 0; // the largest |interval - 33 ms|
    double maxScheduleOffMs = 0; // the largest |time of tick n - (time of tick 0 + n x 33 ms)|
    double spanSeconds = 0;
};

// Statistics of tick times in milliseconds, in the order they came.
TickStats MeasureTicks(const std::vector<double>& timesMs);

// One tick as the main thread took it: the frame it drew.
struct FrameTimes {
    int scene;     // index of the scene that drew it; -1 before any scene started
    double lateMs; // from the tick's posting to the main thread's receiving it: how late the frame started
    double drawSwapMs; // from receiving the tick to the end of the frame's buffer swap; negative: no swap
};

// The report of one run, as text: the posted and the received ticks' statistics, how late the frames
// started, and per scene (named by `sceneNames` where it has the index) how late its frames started (and the
// latest of its first five, just after the cut) and how long drawing and swapping took.
std::string TickReport(const std::vector<double>& postedMs, const std::vector<double>& receivedMs,
                       const std::vector<FrameTimes>& frames, const std::vector<std::string>& sceneNames);

// The GL driver's look-ups in its shader cache, one for each drawing state that it meets for the first time
// in the process (it generates the code for it or fetches it from the cache): how many came at start-up,
// before the first scene started, and how many after, per scene. One line when none came after, nothing
// when none came at all.
std::string ShaderLookupReport(int atStartup, const std::vector<int>& perScene,
                               const std::vector<std::string>& sceneNames);
