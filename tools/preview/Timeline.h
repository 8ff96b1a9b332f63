#pragma once

#include "FlashMarks.h"
#include "HudText.h"
#include "MusicStructure.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The ticks that the timeline spans, first to last.
struct TimelineView {
    int first = 1;
    int last = 0; // none: the span follows the zoom
};

// What the timeline shows: the scenes, the music under them, the playhead, and how far it is zoomed.
struct TimelineState {
    int tick = 1;                          // the playhead
    int scene = 0;                         // the scene on screen
    bool looping = false;                  // its scene loops
    std::vector<int> sceneFirstTicks;      // where each scene begins
    int lastTick = 1;                      // the show's last tick
    int zoom = 0;                          // each step halves the span shown, around the playhead
    const MusicStructure* music = nullptr; // none: the scenes alone
    const std::vector<FlashMark>* flashes = nullptr;
    const std::map<int, std::string>* bookmarks = nullptr; // by tick
    int rangeIn = 0;                                       // the range that playing loops; 0 where not set
    int rangeOut = 0;
    TimelineView held; // a span held while the pointer drags along it
};

// The ticks that the timeline spans: the span held, else at its zoom: the whole show unzoomed, else a span
// around the playhead kept within the show, never narrower than kMinViewTicks.
constexpr int kMinViewTicks = 60; // two seconds: at least a bar of the music, tick by tick
TimelineView ViewOf(const TimelineState& state);
// The deepest zoom whose span is still kMinViewTicks or more (78 ticks in this show).
int MostZoom(int lastTick);

// The music's loudness over the span shown, a design pixel a column, kept in a texture and made again only
// when the span or the music changes: one quad for the GL to draw, where a quad a column costs it a
// millisecond a frame.
class LoudnessImage {
public:
    LoudnessImage() = default;
    ~LoudnessImage();
    LoudnessImage(const LoudnessImage&) = delete;
    LoudnessImage& operator=(const LoudnessImage&) = delete;

    // `columnDb(c)`: the level under column c.
    void Draw(const std::vector<float>& loudness, TimelineView view, float left, float top,
              const std::function<float(int column)>& columnDb);

private:
    GLuint texture = 0;
    const float* madeFrom = nullptr; // the levels, and the span, that the texture shows
    size_t madeLevels = 0;
    TimelineView madeView;
    std::vector<uint32_t> pixels;
};

// The timeline at the bottom of the frame, in design pixels: the scene bar with the scenes' numbers over
// it, and under it the music: section names, then the loudness with the bar lines and the accents. Every
// cut crosses both, in red when it is off the music (not within a tick of a bar line or an accent). The
// flash marks run along the scene bar's top edge: red over the limit, orange near it. The range that
// playing loops is a band over the scene bar with its in and out points, and each bookmark a mark over it.
void DrawTimeline(HudText& text, LoudnessImage& loudness, const TimelineState& state);
// The tick under design point (x, y) on the timeline, else 0.
int TimelineTickAt(const HudText& text, int x, int y, const TimelineState& state);
// The tick under x on the timeline, wherever the pointer is up or down and kept within the span shown.
int TimelineTickAlong(int x, const TimelineState& state);
// The design point in the middle of the scene bar where `tick` lies.
SDL_Rect TimelinePoint(const HudText& text, int tick, const TimelineState& state);
// The top of the timeline, the scenes' numbers over it included.
int TimelineTop(const HudText& text);
