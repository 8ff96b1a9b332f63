#pragma once

#include "driver/Clock.h"
#include "driver/TickCallback.h"

#include <cstdint>

// Show time on the virtual clock, as the offline renderer and the browser's frame mode count it: the first
// scene starts at 0 and tick k comes exactly k x 33 ms later.

constexpr int64_t kTickMicros = int64_t{kTickMs} * 1000; // the show's tick, exactly, on the virtual clock
// Any fixed start makes every run read the same times; this one is 2001-09-09 01:46:40 UTC.
constexpr TimeOfDay kVirtualEpoch{1000000000, 0};

// Show time of tick `tick`, in seconds.
double TickSeconds(int tick);
// The tick whose show time is nearest to `seconds` (never before the first).
int NearestTick(double seconds);
