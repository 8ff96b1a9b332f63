#pragma once

#include "FrameCost.h"
#include "HudText.h"
#include "Timeline.h"

#include <string>

// What the HUD tells: where the show stands and how it plays, over the timeline's own state.
struct HudState : TimelineState {
    std::string sceneName;
    bool paused = false;
    std::string speed;  // "1/4" .. "2"
    std::string notice; // a build's first error, or what became of new code; empty if none
    const FrameCost* cost = nullptr;
};

// The preview's heads-up display, drawn over the show's frame: a line with the show time (m:ss.mmm), the
// tick, the scene and how it plays at the top, the timeline at the bottom (Timeline.h), and over its right
// end what the frames cost to draw.
class Hud {
public:
    void Draw(const HudState& state);
    // The notice alone, under the top line (or lines): shown also while the HUD is hidden.
    void DrawNotice(const std::string& notice, int linesAbove = 1);
    // The window that shows the frame: the text keeps a legible size in it.
    void FitWindow(int width, int height) { text.FitWindow(width, height); }
    // The tick under design point (x, y) when it lies on the timeline, else 0.
    int TickAt(int x, int y, const HudState& state) const { return TimelineTickAt(text, x, y, state); }
    int TickAlong(int x, const HudState& state) const { return TimelineTickAlong(x, state); }
    // The design point in the middle of the scene bar where `tick` lies.
    SDL_Rect PointOf(int tick, const HudState& state) const { return TimelinePoint(text, tick, state); }

private:
    HudText text;
    LoudnessImage loudness;
};

// "2:05.742": show time of a tick in minutes, seconds and milliseconds.
std::string ShowClock(int tick);
