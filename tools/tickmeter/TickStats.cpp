#include "TickStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTickMs = 33.0;

} // namespace

TickStats MeasureTicks(const std::vector<double>& timesMs) {
    TickStats stats;
    stats.ticks = static_cast<int>(timesMs.size());
    if (timesMs.size() < 2)
        return stats;
    const size_t intervals = timesMs.size() - 1;
    stats.spanSeconds = (timesMs.back() - timesMs.front()) / 1000;
    stats.meanIntervalMs = (timesMs.back() - timesMs.front()) / intervals;
    double squares = 0;
    for (size_t i = 1; i < timesMs.size(); ++i) {
        const double interval = timesMs[i] - timesMs[i - 1];
        squares += (interval - stats.meanIntervalMs) * (interval - stats.meanIntervalMs);
        stats.maxIntervalOffMs = std::max(stats.maxIntervalOffMs, std::fabs(interval - kTickMs));
        stats.maxScheduleOffMs =
            std::max(stats.maxScheduleOffMs, std::fabs(timesMs[i] - (timesMs.front() + i * kTickMs)));
    }
    stats.stdDevIntervalMs = std::sqrt(squares / intervals);
    return stats;
}

std::string StatsJson(const std::vector<double>& timesMs) {
    const TickStats stats = MeasureTicks(timesMs);
    char json[320];
    std::snprintf(json, sizeof json,
                  "{\"ticks\": %d, \"seconds\": %.3f, \"meanIntervalMs\": %.4f, \"stdDevIntervalMs\": %.4f, "
                  "\"maxIntervalOffMs\": %.3f, \"maxScheduleOffMs\": %.3f}",
                  stats.ticks, stats.spanSeconds, stats.meanIntervalMs, stats.stdDevIntervalMs,
                  stats.maxIntervalOffMs, stats.maxScheduleOffMs);
    return json;
}
