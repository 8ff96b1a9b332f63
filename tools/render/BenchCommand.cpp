#include "RenderCommands.h"
#include "Summary.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SceneTimes {
    std::string name;
    std::vector<double> tickMs;
};

// Milliseconds since this process started, from the kernel's record of its start (10 ms resolution).
double ProcessAgeMs() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Field 22 is the start time in clock ticks after boot; the fields after the command name's ')' start
    // at field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = std::stod(field) * 1000.0 / sysconf(_SC_CLK_TCK);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

long PeakResidentKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Each tick is timed from just before its clear to the glFinish after Draw: what the scene costs the GPU
// and the CPU, without the buffer swap.
int RunBench(OfflineShow& show) {
    const double startupMs = ProcessAgeMs();
    std::vector<SceneTimes> scenes(show.SceneCount());
    for (int i = 0; i < show.SceneCount(); ++i)
        scenes[i].name = show.SceneName(i);

    while (show.Running()) {
        const int drawing = show.CurrentScene();
        const Clock::time_point begin = Clock::now();
        Clock::time_point end;
        bool presented = false;
        if (!show.Play(
                [&](const PresentedTick&) {
                    glFinish();
                    end = Clock::now();
                    presented = true;
                    return true;
                },
                show.TickCount() + 1))
            return 1;
        if (!presented) { // the last tick draws but presents nothing
            glFinish();
            end = Clock::now();
        }
        scenes[drawing].tickMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }

    std::printf(
        "{\n  \"ticks\": %d,\n  \"showSeconds\": %.3f,\n  \"startupMs\": %.1f,\n  \"peakRssKiB\": %ld,\n"
        "  \"scenes\": [",
        show.TickCount(), TickSeconds(show.TickCount()), startupMs, PeakResidentKiB());
    std::fprintf(stderr, "%-5s %-12s %6s %9s %9s %9s\n", "scene", "class", "ticks", "median ms", "p95 ms",
                 "max ms");
    const char* separator = "\n";
    for (int i = 0; i < show.SceneCount(); ++i) {
        const SceneTimes& scene = scenes[i];
        const Summary summary = Summarise(scene.tickMs);
        std::printf(
            "%s    {\"index\": %d, \"name\": \"%s\", \"ticks\": %zu, \"medianMs\": %.3f, \"p95Ms\": %.3f, "
            "\"maxMs\": %.3f}",
            separator, i, scene.name.c_str(), scene.tickMs.size(), summary.median, summary.p95, summary.max);
        separator = ",\n";
        std::fprintf(stderr, "%-5d %-12s %6zu %9.3f %9.3f %9.3f\n", i, scene.name.c_str(),
                     scene.tickMs.size(), summary.median, summary.p95, summary.max);
    }
    std::printf("\n  ]\n}\n");
    std::fprintf(stderr, "start-up %.0f ms (process start to the first tick), peak resident memory %ld KiB\n",
                 startupMs, PeakResidentKiB());
    return 0;
}
