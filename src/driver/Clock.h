#pragma once

#include <cstdint>

// A time of day as gettimeofday gives it.
struct TimeOfDay {
    int64_t seconds;
    int64_t micros; // 0 .. 999999
};

// Every clock of the show (scene clocks, sprite animations) reads the time of day here and nowhere else, so
// the tests and the offline renderer can run the whole show on a virtual clock.
TimeOfDay ReadTimeOfDay();

// Microseconds from `start` to `now` at millisecond resolution (a multiple of 1000), in 32-bit arithmetic
// that wraps after about 71.6 minutes.
uint32_t MillisecondMicrosBetween(const TimeOfDay& start, const TimeOfDay& now);

// Switches ReadTimeOfDay to a virtual time of day that moves only when told to.
void UseVirtualClock(TimeOfDay start);
void AdvanceVirtualClock(int64_t micros);
// Back to gettimeofday.
void UseSystemClock();
