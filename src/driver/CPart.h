#pragma once

#include "driver/Clock.h"

#include <cstdint>

struct SDL_Surface;

// The base of every scene. The driver calls Init once at start-up, then Start, Draw once per tick until it
// returns false, Stop, and at exit Release and the destructor.
class CPart {
public:
    explicit CPart(SDL_Surface* screen);
    virtual ~CPart() {}

    virtual bool Init() = 0;    // creates and loads everything the scene draws; true on success
    virtual void Start() {}     // the scene becomes current: starts its clock and sets its GL state
    virtual void Stop() {}      // the scene has finished: switches off what Start switched on
    virtual bool Draw() = 0;    // draws one frame; false once the scene is over
    virtual void Release() = 0; // deletes every object the scene owns; a second call does nothing

    void StartTimer();  // takes the start time once; later calls leave the clock running
    void ResetTimer();  // the next StartTimer takes a new start time
    uint32_t GetTime(); // microseconds since StartTimer, whole milliseconds, 32-bit wrapping

protected:
    SDL_Surface* screen; // the video surface, not owned
    TimeOfDay startTime{0, 0};
    bool timerStarted = false;
    uint32_t delta = 0;   // microseconds between the last two GetTime readings
    uint32_t elapsed = 0; // the last GetTime reading
};

// Deletes an owned object through its virtual destructor and nulls the pointer, so a second call does
// nothing.
template <class T> void DeleteOwned(T*& object) {
    delete object;
    object = nullptr;
}
