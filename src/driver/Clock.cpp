/*
 * Supplies the time of day from the system or from a virtual clock, and turns two such times into
 * wrapped microseconds. One file-wide switch picks the source for every reading.
 */
#include "driver/Clock.h"

#include <sys/time.h>

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerMilli = 1000;

bool virtualClockOn = false;
TimeOfDay virtualNow{0, 0};

} // namespace

TimeOfDay ReadTimeOfDay() {
    if (virtualClockOn)
        return virtualNow;
    timeval tv;
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

uint32_t MillisecondMicrosBetween(const TimeOfDay& start, const TimeOfDay& now) {
    int64_t seconds = now.seconds - start.seconds;
    int64_t micros = now.micros - start.micros;
    // Borrows a second: from 1 s 900000 to 3 s 100500, 2 and -799500 become 1 and 200500, giving
    // 1200000.
    if (micros < 0) {
        seconds -= 1;
        micros += kMicrosPerSecond;
    }
    // The product and the sum keep their low 32 bits, as the scene scripts expect.
    const auto wholeMillis = static_cast<uint32_t>(micros / kMicrosPerMilli);
    return static_cast<uint32_t>(seconds) * static_cast<uint32_t>(kMicrosPerSecond) +
           wholeMillis * static_cast<uint32_t>(kMicrosPerMilli);
}

void UseVirtualClock(TimeOfDay start) {
    virtualNow = start;
    virtualClockOn = true;
}

void AdvanceVirtualClock(int64_t micros) {
    const int64_t total = virtualNow.micros + micros;
    virtualNow.seconds += total / kMicrosPerSecond;
    virtualNow.micros = total % kMicrosPerSecond;
    // Division truncates toward zero, so moving back can leave a negative remainder: 0 less 1
    // gives -1, stored as 999999 of the second before.
    if (virtualNow.micros < 0) {
        virtualNow.micros += kMicrosPerSecond;
        virtualNow.seconds -= 1;
    }
}

void UseSystemClock() {
    virtualClockOn = false;
}
