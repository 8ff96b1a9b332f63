#pragma once

#include "driver/Show.h"
#include "driver/ShowGlState.h"
#include "driver/ShowTime.h"

#include <functional>
#include <string>
#include <vector>

constexpr int kMaxShowTicks = 30 * 60 * 1000000 / kTickMicros; // half an hour of show time

// Makes scene `index` of a show afresh: constructed, not yet initialised.
using SceneMaker = std::function<CPart*(int index)>;

// The show's own scenes, on `screen`, and how many there are.
SceneMaker ShowScenes(SDL_Surface* screen);
int ShowSceneCount();

// The ticks whose frames one scene draws: from the tick after the one on which it started to the tick on
// which its Draw returned false (the hand-over presents that frame). The last scene's frames end one tick
// earlier: the tick on which the show ends presents none.
struct SceneSpan {
    int firstTick = -1; // -1 while not yet known
    int lastTick = -1;
};

// The show on the virtual clock, run by its own scenes, tick and hand-over code, that can go to any tick
// exactly: the frame drawn after a seek has the very pixels that the show, played straight from its start,
// draws with that tick (those of `show-render frames`), whatever was shown before.
//
// How: when a scene starts, a checkpoint keeps the tick and the GL state that the scenes before it left. A
// seek into a scene puts its checkpoint back, gives the scene a fresh instance if the one it has was already
// played (made and initialised again, with the random generator where it stood for that Init at start-up,
// its unchanged pictures and their GL names taken over from the old instance: GPictureHandOn.h),
// starts it, and runs its earlier ticks with drawing switched off in the graphics layer (DrawSwitch.h:
// everything computed, nothing drawn) up to the wanted tick, which is drawn. A seek ahead that no checkpoint
// shortens plays on from where the show stands, and the scenes it enters take their checkpoints.
class ShowSeek {
public:
    // Switches every clock of the program to the virtual clock, then makes the scenes in show order.
    ShowSeek(SceneMaker make, int sceneCount);
    explicit ShowSeek(SDL_Surface* screen); // the show's own scenes
    ~ShowSeek();                            // releases and deletes every scene
    ShowSeek(const ShowSeek&) = delete;
    ShowSeek& operator=(const ShowSeek&) = delete;

    // Init on every scene in show order, as start-up does, the random generator at the start of its
    // sequence; false at the first that fails.
    bool Init();
    // Starts scene `first` on tick 0. The show starts with scene 0; a later one plays alone as a preview,
    // and then there is nothing to seek in (SeekTo and Reload return false). The scene count ends the show
    // at once.
    void Begin(int first = 0);

    // One tick as the show runs it: the virtual clock moves 33 ms, the current scene draws and, when it ends,
    // hands over. `present` sees the finished frame (not on the tick on which the show ends). Nothing once
    // the show has ended.
    void Step(const Present& present);

    // Goes to tick `tick` and leaves its frame drawn in the back buffer, not presented; Step then runs the
    // tick after it. Tick 0 is the black frame before the first tick. False when the show has no frame at
    // that tick (it has ended before); the show then stands at its end.
    bool SeekTo(int tick);

    // Makes the scenes in `scenes` again and initialises them as start-up did (pictures whose files changed
    // read afresh, the random generator put back for their Init), then draws the current tick again as
    // SeekTo does. A picture missing or broken by then gets the show's own message and handling.
    bool Reload(const std::vector<int>& scenes);
    // The scenes whose last Init asked for the picture at `path` (as the scenes name it: "data/tunnel.png").
    std::vector<int> ScenesLoading(const std::string& path) const;

    bool Running() const { return !show.quit; }
    int CurrentTick() const { return tick; }
    int CurrentScene() const { return show.current; } // the scene whose Draw the next tick runs
    int FrameScene() const { return frameScene; }     // the scene that drew the current tick's frame
    int SceneCount() const { return static_cast<int>(show.parts.size()); }
    std::string SceneName(int index) const; // the scene's class name, without namespaces

    // Every scene's span. The first call plays the rest of the show through once, drawing nothing (a few
    // tens of milliseconds), then draws the current tick again as SeekTo does; later calls return at once.
    // The two below call it.
    const std::vector<SceneSpan>& Timeline();
    int LastTick();        // the show's last tick with a frame
    int SceneAt(int tick); // the scene that draws the frame of `tick` (0 for tick 0), -1 if none

    // The GL state kept at scene `scene`'s start (its checkpoint), or null while none has been taken.
    const ShowGlState* SceneStartState(int scene) const;

    // The scene whose code runs now or ran last, and what it was doing ("made", "started", "drawn"): what a
    // message names when that code fails. -1 before any.
    int WorkingScene() const { return workScene; }
    const char* WorkingStep() const { return workStep; }

private:
    struct Checkpoint {
        bool taken = false;
        int tick = 0; // the tick on which the scene started
        ShowGlState gl;
    };

    bool InitScene(int scene);
    void Remake(int scene);
    void Advance(const Present& present);
    void NoteHandOver(int from);
    void StartAt(int scene);
    bool PlayTo(int target);
    int CheckpointBefore(int target) const;

    SceneMaker make;
    Show show;
    int tick = 0;
    int frameScene = 0;
    bool straight = false; // begun with scene 0: checkpoints and spans are the show's
    long drawsAfterInit = 0;
    std::vector<long> drawsBefore; // random draws made before each scene's Init at start-up
    std::vector<bool> played;      // the scene's instance has been started
    std::vector<Checkpoint> checkpoints;
    std::vector<SceneSpan> spans;
    int lastTick = -1;
    bool endSought = false; // Timeline() has played to the end once
    std::vector<std::vector<std::string>> picturePaths;
    int workScene = -1;
    const char* workStep = "";
};
