#pragma once

#include "FrameCopy.h"
#include "Hud.h"
#include "PreviewShow.h"

#include <SDL.h>

#include <functional>
#include <set>
#include <string>

// How the show plays while it is not paused: ticks 33 ms apart in real time and the music, both from the
// show time on screen.
class Playback {
public:
    virtual ~Playback() = default;
    virtual void
    Start(double seconds) = 0; // the next tick comes 33 ms from now; the music plays from `seconds`
    virtual void Stop() = 0;   // no more ticks (waiting ones are dropped), silence
};

// The preview's transport over the show: pause, seek, step, jump, loop, the HUD, and the show again after its
// files changed. Each key and each tick moves the show and presents its frame with the HUD over it.
//
// Keys: Space pauses and resumes; Left/Right seek 1 s, with Shift 5 s; `,` and `.` step one tick back and
// forward (pausing first); Page Up/Page Down and the digits 0-9 go to the start of a scene; Home to the
// show's start; L loops the current scene; H shows and hides the HUD; Escape quits. A click on the timeline
// bar seeks there.
class Preview {
public:
    Preview(PreviewShow& show, Playback& playback);

    void Begin(int tick, bool paused); // the show at `tick`, playing unless paused
    void HandleEvent(const SDL_Event& event);
    // Files in data/ changed (paths relative to the working directory): the show reloads what they feed and
    // presents the current moment again; playing goes on from there.
    void Reload(const std::set<std::string>& paths);
    // New code for every scene (PreviewShow::Replace) at the same tick; playing goes on from there. False
    // when an Init fails.
    bool Replace(SceneMaker make, int sceneCount);
    // A line over the frame, under the HUD's top line, shown whether the HUD is or not, until the next
    // notice; an empty one clears it.
    void Notify(const std::string& text);
    // Looping and the HUD as they were in an earlier run; before Begin.
    void Restore(bool loop, bool hud) { looping = loop, hudShown = hud; }

    bool Quit() const { return quit; }
    int Tick() const { return show.Tick(); }
    bool Paused() const { return paused; }
    bool Looping() const { return looping; }
    bool HudShown() const { return hudShown; }
    const std::string& Notice() const { return notice; }

    // `watcher` sees each frame that the show presents, in the back buffer before the HUD goes over it.
    void WatchFrames(std::function<void()> watcher) { frameWatcher = std::move(watcher); }

private:
    void Key(const SDL_keysym& key);
    void SeekTo(int tick);
    void Step(int ticks); // one tick forward (1) or back (-1), wrapping inside a looped scene
    void SceneStart(int scene);
    void Pause();
    void Resume();
    void StartPlayback(); // from the show time on screen
    void StopPlayback();
    void PlayTick();
    void FramePresented(); // the show's frame is in the back buffer
    void Repaint();        // the kept frame again, under the HUD as it stands
    void ShowHudAndSwap();
    HudState State() const;

    PreviewShow& show;
    Playback& playback;
    Hud hud;
    FrameCopy frame;
    std::function<void()> frameWatcher;
    const ::Present present;
    bool paused = true;
    bool looping = false;
    bool hudShown = true;
    bool quit = false;
    std::string notice;
    int schedules = 0; // counts every start and stop of playback
};
