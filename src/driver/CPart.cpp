/*
 * Measures a scene's running time from one start time, read from the shared clock.
 */
#include "driver/CPart.h"

CPart::CPart(SDL_Surface* screen) : screen(screen) {}

void CPart::StartTimer() {
    if (timerStarted)
        return;
    timerStarted = true;
    startTime = ReadTimeOfDay();
    elapsed = 0;
}

void CPart::ResetTimer() {
    timerStarted = false;
}

uint32_t CPart::GetTime() {
    const uint32_t reading = MillisecondMicrosBetween(startTime, ReadTimeOfDay());
    // Unsigned subtraction, so the step stays right when the reading wraps.
    delta = reading - elapsed;
    elapsed = reading;
    return reading;
}
