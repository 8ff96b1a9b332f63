#pragma once

#include "Bookmarks.h"
#include "FrameCopy.h"
#include "Hud.h"
#include "MusicStructure.h"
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
    // The next tick comes 33 ms from now; the music, when `music`, plays from `seconds`.
    virtual void Start(double seconds, bool music) = 0;
    virtual void Stop() = 0; // no more ticks (waiting ones are dropped), silence
};

// The preview's transport over the show: pause, seek, step, jump, loop, the HUD, and the show again after its
// files changed. Each key and each tick moves the show and presents its frame with the HUD over it.
//
// Keys: Space pauses and resumes; Left/Right seek 1 s, with Shift 5 s; `,` and `.` step one tick back and
// forward (pausing first); Page Up goes to the start of the scene on screen, or of the one before within
// its first second, Page Down to the next scene's; the digits go to the start of the scene of the number
// typed (digits a second apart or less make one number); Home to the show's start; L loops the current
// scene; + and - (or the wheel over the timeline) zoom the timeline around the playhead; S saves the frame
// on screen as the offline renderer writes it; B sets or clears a bookmark, [ and ] go to the previous and
// next; I and O set the in and out points of a range that playing loops (again on the same tick clears one);
// Up and Down change the speed among 1/4, 1/2, 1 and 2 (every tick drawn, the music at speed 1 only); H
// shows and hides the HUD; Escape quits. A click on the timeline seeks there, and a drag from it seeks as it
// moves.
class Preview {
public:
    Preview(PreviewShow& show, Playback& playback);

    // The show at `tick`, playing unless paused. The music's structure is read from kMusicStructurePath
    // (again when it changes); without it the timeline shows the scenes alone.
    void Begin(int tick, bool paused);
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
    // The window that shows the frame: the HUD keeps its text legible in it.
    void FitWindow(int width, int height) { hud.FitWindow(width, height); }

    bool Quit() const { return quit; }
    int Tick() const { return show.Tick(); }
    bool Paused() const { return paused; }
    bool Looping() const { return looping; }
    bool HudShown() const { return hudShown; }
    const std::string& Notice() const { return notice; }
    int Zoom() const { return zoom; }
    const Bookmarks& Marks() const { return bookmarks; }
    bool RangeLooping() const { return rangeIn > 0 && rangeOut > rangeIn; }
    // The design point on the timeline's scene bar where `tick` lies, as the timeline stands.
    SDL_Rect TimelinePoint(int tick) const { return hud.PointOf(tick, State()); }

    // `watcher` sees each frame that the show presents, in the back buffer before the HUD goes over it.
    void WatchFrames(std::function<void()> watcher) { frameWatcher = std::move(watcher); }

private:
    void Key(const SDL_keysym& key);
    void Mouse(const SDL_Event& event);
    void TypeDigit(int digit);
    void ZoomBy(int steps);
    void SaveShownFrame();
    void ReadMusic();
    void ReadFlashMarks();
    void SeekTo(int tick);
    void Step(int ticks); // one tick forward (1) or back (-1), wrapping inside a looped scene
    void SceneStart(int scene);
    void SceneBack(); // the scene's start, or the previous scene's within its first second
    void Pause();
    void Resume();
    void StartPlayback(); // from the show time on screen
    void StopPlayback();
    void PlayTick();
    bool Advance(); // the next frame as playing goes; false after a wrap or a pause
    void SetRangePoint(int& point);
    void ChangeSpeed(int steps);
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
    MusicStructure music;
    FrameCost cost;
    std::vector<FlashMark> flashMarks;
    int zoom = 0;
    TimelineView scrubbed; // the span under the pointer while the left button, down on the timeline, is held
    int typed = -1;        // the number typed so far, -1 when none
    Uint32 typedAt = 0;    // when its last digit came
    Bookmarks bookmarks{kBookmarksPath};
    int rangeIn = 0; // the range that playing loops, first to last tick; 0 when not set
    int rangeOut = 0;
    int speed;           // into the speeds, 1/4 to 2
    int waitedTicks = 0; // real-time ticks since the last frame, at a slow speed
};
