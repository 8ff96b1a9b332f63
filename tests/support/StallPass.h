#pragma once

#include "driver/Clock.h"
#include "driver/Show.h"

#include <SDL.h>

#include <functional>
#include <vector>

// How often the driver called each operation of one scene, and whether it deleted the scene.
struct SceneCalls {
    int init = 0, start = 0, stop = 0, draw = 0, release = 0;
    bool deleted = false;
};

// A scene of the show that counts the driver's calls and forwards each to the scene itself. Deleting it
// deletes the scene.
class WatchedPart : public CPart {
public:
    WatchedPart(CPart* scene, SceneCalls& calls) : CPart(nullptr), scene(scene), calls(calls) {}
    ~WatchedPart() override;
    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;

private:
    CPart* scene;
    SceneCalls& calls;
};

// The show's scene table, each scene watched; `calls` gets one entry per scene and must outlive them.
std::vector<CPart*> CreateWatchedScenes(SDL_Surface* screen, std::vector<SceneCalls>& calls);

// Every clock of the program on a virtual clock while this lives.
class VirtualTime {
public:
    VirtualTime() { UseVirtualClock({1000000000, 0}); }
    ~VirtualTime() { UseSystemClock(); }
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;
};

constexpr int64_t kStallTickMicros = 33000;
constexpr int64_t kStallMicros = 4000000; // a machine that stops for four seconds
constexpr int kFramesBetweenStalls = 5;
constexpr int kStallPassTickLimit = 3000; // far more than a show with stalls needs: a scene that never ends

// Ticks a show that has begun, 33 ms of virtual time per tick, and makes the clock jump by kStallMicros after
// every kFramesBetweenStalls frames of a scene, so every clock-driven scene is soon through its script while
// each still draws a few frames of each part of it. Scenes paced by frames take their usual number of
// frames. Stops when the show ends, when `stop` (if given) says so after a tick, or after
// kStallPassTickLimit ticks; returns the number of ticks.
int PlayWithStalls(Show& show, const std::function<bool()>& stop = {});

// Each scene in turn, without waiting for its end: Start, `framesEachSide` frames, a stall of kStallMicros,
// as many frames again (fewer when the scene ends), Stop. Quick for the scenes paced by frames, whose ends a
// stall does not bring nearer.
void SampleEveryScene(Show& show, int framesEachSide = kFramesBetweenStalls);
