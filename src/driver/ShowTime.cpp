/*
 * Converts between ticks and seconds; 1.0 s is about 30.3 ticks, so NearestTick gives 30, and 0
 * gives 1.
 */
#include "driver/ShowTime.h"

#include <cmath>

namespace {

constexpr double kMicrosPerSecond = 1e6;

} // namespace

double TickSeconds(int tick) {
    return tick * static_cast<double>(kTickMicros) / kMicrosPerSecond;
}

int NearestTick(double seconds) {
    const long tick = std::lround(seconds * kMicrosPerSecond / static_cast<double>(kTickMicros));
    return tick < 1 ? 1 : static_cast<int>(tick);
}
