/*
 * Turns the tick times and frame timings of one run into plain-text tables. Posted and received
 * times each go through MeasureTicks and become one row of the first table. The frames' lateness
 * is then summed up over the whole run and again for each scene, with Summarise supplying the
 * median, p95 and max. ShaderLookupReport is separate and works only from counts. No state is kept
 * between calls, so the reports can be built in either order.
 */
#include "TickStats.h"

#include "Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace {

constexpr double kTickMs = 33.0;
// The frames just after a cut, where a scene's first draws can hold up the next ticks.
constexpr size_t kCutFrames = 5;

// The attribute has the compiler check the arguments against the format string, as it does for
// printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    // vsnprintf cuts longer text at 255 characters, losing its closing newline too, so the reports
    // are built up from short pieces.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string StatsLine(const char* name, const std::vector<double>& timesMs) {
    const TickStats stats = MeasureTicks(timesMs);
    return Format("%-9s %6d %9.3f %8.3f %17.3f %17.3f %9.1f\n", name, stats.ticks, stats.meanIntervalMs,
                  stats.stdDevIntervalMs, stats.maxIntervalOffMs, stats.maxScheduleOffMs, stats.spanSeconds);
}

std::string SummaryColumns(const std::vector<double>& timesMs) {
    const Summary summary = Summarise(timesMs);
    return Format("%8.2f %8.2f %8.2f", summary.median, summary.p95, summary.max);
}

} // namespace

TickStats MeasureTicks(const std::vector<double>& timesMs) {
    TickStats stats;
    stats.ticks = static_cast<int>(timesMs.size());
    // With fewer than two ticks there is no interval: going on would divide by zero for one tick,
    // and wrap the unsigned size() - 1 for none.
    if (timesMs.size() < 2)
        return stats;
    const size_t intervals = timesMs.size() - 1;
    stats.spanSeconds = (timesMs.back() - timesMs.front()) / 1000;
    stats.meanIntervalMs = (timesMs.back() - timesMs.front()) / intervals;
    double squares = 0;
    for (size_t i = 1; i < timesMs.size(); ++i) {
        const double interval = timesMs[i] - timesMs[i - 1];
        squares += (interval - stats.meanIntervalMs) * (interval - stats.meanIntervalMs);
        // The two maxima differ when small errors add up: ticks at 0, 35, 70 and 105 ms are never
        // more than 2 ms off in interval, but the last is 6 ms off the schedule, 105 against 99.
        stats.maxIntervalOffMs = std::max(stats.maxIntervalOffMs, std::fabs(interval - kTickMs));
        stats.maxScheduleOffMs =
            std::max(stats.maxScheduleOffMs, std::fabs(timesMs[i] - (timesMs.front() + i * kTickMs)));
    }
    // Divides by the number of intervals, not one less, so a single interval gives 0.
    stats.stdDevIntervalMs = std::sqrt(squares / intervals);
    return stats;
}

std::string TickReport(const std::vector<double>& postedMs, const std::vector<double>& receivedMs,
                       const std::vector<FrameTimes>& frames, const std::vector<std::string>& sceneNames) {
    std::string report = Format("%-9s %6s %9s %8s %17s %17s %9s\n", "ticks", "count", "mean ms", "s.d. ms",
                                "worst interval ms", "worst schedule ms", "seconds");
    report += StatsLine("posted", postedMs);
    report += StatsLine("received", receivedMs);

    std::vector<double> late;
    for (const FrameTimes& frame : frames)
        late.push_back(frame.lateMs);
    const long queued = std::count_if(late.begin(), late.end(), [](double ms) { return ms >= kTickMs; });
    const Summary lateSummary = Summarise(late);
    report +=
        Format("started after their tick: median %.2f ms, p95 %.2f ms, max %.2f ms; a tick or more late: "
               "%ld of %zu\n",
               lateSummary.median, lateSummary.p95, lateSummary.max, queued, late.size());

    // Per scene, in show order; ticks taken before any scene started (none in the show) are left out.
    std::map<int, std::vector<const FrameTimes*>> scenes;
    // The map holds pointers into `frames`, which must stay unchanged while they are in use.
    for (const FrameTimes& frame : frames)
        if (frame.scene >= 0)
            scenes[frame.scene].push_back(&frame);
    if (scenes.empty())
        return report;
    // The group widths match the rows below: 5 + 1 + 12 + 1 + 6 = 25 for scene, class and frames,
    // then four columns of 8 with three spaces, 35.
    report += Format("\n%-25s   %-35s   %-26s\n", "scene class        frames", "start after tick ms",
                     "draw+swap ms");
    report += Format("%-25s   %8s %8s %8s %8s   %8s %8s %8s\n", "", "median", "p95", "max", "first 5",
                     "median", "p95", "max");
    for (const auto& [scene, sceneFrames] : scenes) {
        std::vector<double> sceneLate, drawSwap;
        double cutLate = 0; // the latest start among the scene's first frames
        for (const FrameTimes* frame : sceneFrames) {
            // The size is read before this frame is added, so frames 0 to 4 of the scene count.
            if (sceneLate.size() < kCutFrames)
                cutLate = std::max(cutLate, frame->lateMs);
            sceneLate.push_back(frame->lateMs);
            // Frames without a swap still count in the frames column, so `drawSwap` can be shorter
            // than `sceneLate`, or empty.
            if (frame->drawSwapMs >= 0)
                drawSwap.push_back(frame->drawSwapMs);
        }
        const std::string name = scene < static_cast<int>(sceneNames.size()) ? sceneNames[scene] : "?";
        report += Format("%-5d %-12s %6zu   %s %8.2f   %s\n", scene, name.c_str(), sceneFrames.size(),
                         SummaryColumns(sceneLate).c_str(), cutLate, SummaryColumns(drawSwap).c_str());
    }
    return report;
}

std::string ShaderLookupReport(int atStartup, const std::vector<int>& perScene,
                               const std::vector<std::string>& sceneNames) {
    int after = 0;
    for (int count : perScene)
        after += count;
    if (atStartup + after == 0)
        return ""; // no GL drawing, or no shader cache
    std::string report = Format("shader cache look-ups (a drawing state new to the GL driver each): %d at "
                                "start-up, %d after the first scene started\n",
                                atStartup, after);
    // Scenes without look-ups get no line; the index printed is still the position in `perScene`.
    for (size_t scene = 0; scene < perScene.size(); ++scene)
        if (perScene[scene] > 0)
            report += Format("  %-5zu %-12s %d\n", scene,
                             scene < sceneNames.size() ? sceneNames[scene].c_str() : "?", perScene[scene]);
    return report;
}
