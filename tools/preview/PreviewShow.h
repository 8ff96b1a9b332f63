#pragma once

#include "driver/ShowGlState.h"
#include "driver/ShowSeek.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The show as the preview drives it, through the show's seek on the virtual clock (exactly 33 ms per tick):
// any tick drawn exactly as the show draws it, the next tick, where each scene begins and ends, scenes made
// again from their changed pictures, and every scene made again from new code. Ticks count as in
// show-render: tick k is drawn at k x 33 ms of show time.
class PreviewShow {
public:
    explicit PreviewShow(SDL_Surface* screen) : PreviewShow(ShowScenes(screen), ShowSceneCount()) {}
    PreviewShow(SceneMaker make, int sceneCount);

    bool Init(); // constructs and initialises the scenes, learns the timeline; false with the show's message

    void Seek(int tick, const Present& present); // presents the frame of `tick`, kept within 1..LastTick()
    void Next(const Present& present);           // the next tick's frame; Tick() < LastTick()

    int Tick() const { return seek->CurrentTick(); } // the tick whose frame was presented last
    int Aim() const {
        return aim;
    } // the tick being made or presented last: where to come back after a failure
    int Scene() const { return seek->FrameScene(); } // the scene that drew it
    int SceneCount() const { return seek->SceneCount(); }
    std::string SceneName(int scene) const { return seek->SceneName(scene); }
    int FirstTick(int scene) const { return spans[scene].firstTick; } // the first frame the scene draws
    int LastTick(int scene) const { return spans[scene].lastTick; }   // its last frame
    int LastTick() const { return spans.back().lastTick; }            // the show's last frame
    // The scene whose code runs now or ran last (-1 before any) and what it did ("drawn"); as a whole:
    // "scene 5 CTunnel (drawn)".
    int WorkingScene() const { return seek ? seek->WorkingScene() : -1; }
    const char* WorkingStep() const { return seek ? seek->WorkingStep() : ""; }
    std::string Working() const;
    // Milliseconds since the show began to make the frame being presented (its seek, step or reload).
    double DrawMs() const;

    bool Loads(int scene, const std::string& path) const; // the scene's Init loads the picture at `path`

    // Makes again every scene that loaded one of `paths` (relative to the working directory) and presents
    // the current tick again; false when no scene loads any of them.
    bool Reload(const std::set<std::string>& paths, const Present& present);

    // Every scene made by `make` from now on, exactly as if the show had started with them: the GL state put
    // back as it was before the first Init, every scene made and initialised in show order (the random draws
    // from their start; unchanged pictures taken over), every checkpoint and span taken again; then the
    // current tick presented again. False, with the show's message, when an Init fails.
    bool Replace(SceneMaker make, int sceneCount, const Present& present);

private:
    bool InitScenes(); // Init on every scene; false with the show's message
    void Begin();      // the show begun, its timeline learnt

    std::unique_ptr<ShowSeek> seek;
    ShowGlState before; // the GL state before the first scene's Init
    std::vector<SceneSpan> spans;
    int aim = 0;
    std::chrono::steady_clock::time_point drawFrom;
};
