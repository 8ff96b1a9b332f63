#pragma once

#include "driver/ShowSeek.h"

#include <set>
#include <string>
#include <vector>

// The show as the preview drives it, through the show's seek on the virtual clock (exactly 33 ms per tick):
// any tick drawn exactly as the show draws it, the next tick, where each scene begins and ends, and scenes
// made again from their changed pictures. Ticks count as in show-render: tick k is drawn at k x 33 ms of show
// time.
class PreviewShow {
public:
    explicit PreviewShow(SDL_Surface* screen) : seek(screen) {}

    bool Init(); // constructs and initialises the scenes, learns the timeline; false with the show's message

    void Seek(int tick, const Present& present); // presents the frame of `tick`, kept within 1..LastTick()
    void Next(const Present& present) { seek.Step(present); } // the next tick's frame; Tick() < LastTick()

    int Tick() const { return seek.CurrentTick(); } // the tick whose frame was presented last
    int Scene() const { return seek.FrameScene(); } // the scene that drew it
    int SceneCount() const { return seek.SceneCount(); }
    std::string SceneName(int scene) const { return seek.SceneName(scene); }
    int FirstTick(int scene) const { return spans[scene].firstTick; } // the first frame the scene draws
    int LastTick(int scene) const { return spans[scene].lastTick; }   // its last frame
    int LastTick() const { return spans.back().lastTick; }            // the show's last frame

    bool Loads(int scene, const std::string& path) const; // the scene's Init loads the picture at `path`

    // Makes again every scene that loaded one of `paths` (relative to the working directory) and presents
    // the current tick again; false when no scene loads any of them.
    bool Reload(const std::set<std::string>& paths, const Present& present);

private:
    ShowSeek seek;
    std::vector<SceneSpan> spans;
};
