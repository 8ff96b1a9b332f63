#pragma once

#include "driver/ShowSeek.h"

#include <functional>
#include <string>

// A frame that a tick presented: what the show would put on the screen with that tick's buffer swap.
struct PresentedTick {
    int tick;  // 1 for the first tick after the show began
    int scene; // index of the scene whose Draw made the frame
};

// The show played on the virtual clock: the show's own scene setup, tick and hand-over code (through
// ShowSeek), with every tick drawn back to back, the clock moved exactly one tick before each.
class OfflineShow {
public:
    // Switches every clock of the program to the virtual clock, then makes the scenes with `make`.
    OfflineShow(SceneMaker make, int sceneCount) : seek(std::move(make), sceneCount) {}

    bool Init(); // Init on every scene in show order; false (and "Unable to init parts") on failure
    bool Begin(int firstScene); // starts `firstScene` (0 in the show); false when there is no such scene
    bool Running() const { return seek.Running(); }
    // Sees each presented frame in the back buffer before the swap (the tick on which the last scene ends
    // presents none); returns false to stop playing.
    using FrameHandler = std::function<bool(const PresentedTick&)>;

    // One tick: the virtual clock moves 33 ms, then the show's tick runs. False when `onFrame` said stop.
    bool Tick(const FrameHandler& onFrame);

    // Ticks until the show ends, `onFrame` says stop, or tick `lastTick` when that is not 0. False, with a
    // message, when the show has not ended within kMaxShowTicks (a scene that never ends).
    bool Play(const FrameHandler& onFrame, int lastTick = 0);

    int TickCount() const { return seek.CurrentTick(); }
    int CurrentScene() const { return seek.CurrentScene(); }
    int SceneCount() const { return seek.SceneCount(); }
    std::string SceneName(int index) const { return seek.SceneName(index); }
    ShowSeek& Seek() { return seek; }

private:
    ShowSeek seek;
};
