#pragma once

#include "driver/Show.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The show as the preview drives it, on the virtual clock (exactly 33 ms per tick): any tick drawn exactly as
// the show draws it, the next tick, where each scene begins and ends, and scenes made again from their
// changed pictures. Ticks count as in show-render: tick k is drawn at k x 33 ms of show time.
class PreviewShow {
public:
    explicit PreviewShow(SDL_Surface* screen);
    ~PreviewShow(); // releases and deletes every scene
    PreviewShow(const PreviewShow&) = delete;
    PreviewShow& operator=(const PreviewShow&) = delete;

    bool Init(); // constructs and initialises the scenes, learns the timeline; false with the show's message

    void Seek(int tick, const Present& present); // presents the frame of `tick`, kept within 1..LastTick()
    void Next(const Present& present);           // presents the next tick's frame; Tick() < LastTick()

    int Tick() const { return tick; } // the tick whose frame was presented last
    int Scene() const;                // the scene that drew it
    int SceneCount() const { return static_cast<int>(firstTicks.size()); }
    std::string SceneName(int scene) const;
    int FirstTick(int scene) const { return firstTicks[scene]; } // the first frame the scene draws
    int LastTick(int scene) const { return lastTicks[scene]; }   // its last frame
    int LastTick() const { return lastTicks.back(); }            // the show's last frame

    bool Loads(int scene, const std::string& path) const; // the scene's Init loads the picture at `path`

    // Makes again every scene that loaded one of `paths` (relative to the working directory) and presents
    // the current tick again; false when no scene loads any of them.
    bool Reload(const std::set<std::string>& paths, const Present& present);

private:
    void Rebuild(); // every scene constructed and initialised again, the show at its start
    void RunTo(int wanted, const Present& present); // from the current tick, drawing only `wanted`

    SDL_Surface* screen;
    Show show;
    int tick = 0;
    std::vector<int> firstTicks, lastTicks;
    std::map<std::string, std::set<int>> loaders; // picture path -> the scenes whose Init loads it
};
