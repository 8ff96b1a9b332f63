#pragma once

#include "driver/CPart.h"

#include <cstdint>

class CBalls;
class GImage;

// The doors' part of one frame: from the first frame past two seconds they are placed at the positions from
// before this frame's step and step apart by 0.02 units a frame; they are drawn while the right door's x,
// after the step, stays below 1.4, which holds for exactly 70 steps.
struct DoorFrame {
    bool moved;  // the doors take the positions below this frame
    float leftX; // world units
    float rightX;
    bool drawn;
};
DoorFrame StepDoors(uint32_t t, float& doorLeftX, float& doorRightX);

// The balls' animation time in milliseconds: the mean of this and the previous millisecond reading of the
// scene clock `t` (microseconds); `lastTime` carries the previous reading and starts at 0.
float SmoothBallTime(uint32_t t, float& lastTime);

// Seventh scene: the metaball surface spinning before its background, seen through doors that slide apart
// after two seconds; 18.4 seconds.
class CMetaBalls : public CPart {
public:
    explicit CMetaBalls(SDL_Surface* screen);
    ~CMetaBalls() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override; // false on the first reading past 18.4 s, after drawing that frame
    void Release() override;

private:
    GImage* background = nullptr;
    CBalls* balls = nullptr;
    GImage* doorLeft = nullptr;
    float doorLeftX = 0;
    GImage* doorRight = nullptr;
    float doorRightX = 0;
};
