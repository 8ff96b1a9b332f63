#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

// What the HUD tells: where the show stands and how it plays.
struct HudState {
    int tick = 0;
    int scene = 0;
    std::string sceneName;
    bool paused = false;
    bool looping = false;
    std::vector<int> sceneFirstTicks; // where each scene begins on the timeline
    int lastTick = 1;                 // the timeline's end
    std::string notice;               // a build's first error, or what became of new code; empty if none
};

// The preview's heads-up display, drawn over the show's frame: a line with the show time (m:ss.mmm), the
// tick, the scene and how it plays at the top, and a timeline bar at the bottom with the scenes marked and
// the playhead. The text is set in a font from the system's fonts; without it the line is left out.
class Hud {
public:
    Hud();
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void Draw(const HudState& state);
    // The notice alone, under the top line: shown also while the HUD is hidden.
    void DrawNotice(const std::string& notice);
    // The tick under design point (x, y) when it lies on the timeline bar, else 0.
    int TickAt(int x, int y, const HudState& state) const;
    // The design point in the middle of the timeline bar where `tick` lies.
    static SDL_Rect BarPoint(int tick, const HudState& state);

private:
    TTF_Font* font = nullptr;
};

// "2:05.742": show time of a tick in minutes, seconds and milliseconds.
std::string ShowClock(int tick);
