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

// The statistics as a JSON object.
std::string StatsJson(const std::vector<double>& timesMs);
