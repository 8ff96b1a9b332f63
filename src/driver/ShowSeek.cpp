/*
 * Drives the show tick by tick on the virtual clock and jumps to a chosen tick by restarting a
 * scene from its checkpoint and replaying. Init comes first and records the random generator's
 * positions, then Begin starts a scene; seeking works only after a start with scene 0. Step,
 * PlayTo and Timeline all go through Advance, which moves the clock, runs the tick and lets
 * NoteHandOver record spans and checkpoints. An instance that has already been started is replaced
 * by Remake before it is played again.
 */
#include "driver/ShowSeek.h"

#include "driver/SceneTable.h"
#include "gfx/DrawSwitch.h"
#include "gfx/GObject.h"
#include "gfx/GPictureHandOn.h"
#include "scenes/RandomDraw.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Where NotePicture writes: InitScene points it at the scene's own list before it installs the
// observer, and it is used only while that Init runs.
std::vector<std::string>* picturesNoted = nullptr;

void NotePicture(const GObject&, const std::string& path) {
    picturesNoted->push_back(path);
}

void PresentNothing() {}

} // namespace

SceneMaker ShowScenes(SDL_Surface* screen) {
    return [screen](int index) { return kSceneTable[index](screen); };
}

int ShowSceneCount() {
    return static_cast<int>(kSceneTable.size());
}

ShowSeek::ShowSeek(SceneMaker make, int sceneCount)
    : make(std::move(make)), drawsBefore(sceneCount), played(sceneCount), checkpoints(sceneCount),
      spans(sceneCount), picturePaths(sceneCount) {
    // The clock is switched before any scene is made, so constructors that read the time already
    // get the virtual one.
    UseVirtualClock(kVirtualEpoch);
    for (int i = 0; i < sceneCount; ++i)
        show.parts.push_back(this->make(i));
}

ShowSeek::ShowSeek(SDL_Surface* screen) : ShowSeek(ShowScenes(screen), ShowSceneCount()) {}

ShowSeek::~ShowSeek() {
    ReleaseScenes(show);
}

bool ShowSeek::Init() {
    RewindRandomDraws(0); // as at the program's start, whatever ran before in this process
    for (int i = 0; i < SceneCount(); ++i) {
        // Kept for each scene, so that Remake can later repeat this one Init with the same random
        // numbers without running the Inits before it.
        drawsBefore[i] = RandomDrawsMade();
        if (!InitScene(i))
            return false;
    }
    drawsAfterInit = RandomDrawsMade();
    return true;
}

bool ShowSeek::InitScene(int scene) {
    picturePaths[scene].clear();
    picturesNoted = &picturePaths[scene];
    workScene = scene;
    workStep = "made";
    ObserveImageLoads(NotePicture);
    const bool initialised = show.parts[scene]->Init();
    ObserveImageLoads(nullptr);
    return initialised;
}

void ShowSeek::Begin(int first) {
    straight = first == 0;
    tick = 0;
    frameScene = first;
    workScene = first;
    workStep = "started";
    BeginShow(show, first);
    if (!Running())
        return;
    played[first] = true;
    // Captured after BeginShow, so the checkpoint holds the state scene 0 draws its first frame
    // in, which is tick 1.
    if (straight) {
        checkpoints[0] = {true, 0, ShowGlState::Capture()};
        spans[0].firstTick = 1;
    }
}

void ShowSeek::Step(const Present& present) {
    if (Running())
        Advance(present);
}

void ShowSeek::Advance(const Present& present) {
    AdvanceVirtualClock(kTickMicros);
    ++tick;
    // RunTick may change the current scene, so the one that draws this tick is remembered first; a
    // difference afterwards means a hand-over.
    const int drawing = show.current;
    frameScene = drawing;
    workScene = drawing;
    workStep = "drawn";
    RunTick(show, present);
    if (show.current != drawing)
        NoteHandOver(drawing);
}

void ShowSeek::NoteHandOver(int from) {
    if (!straight)
        return;
    // The tick that ends the show presents no frame: if it ends on tick 501, the last frame is
    // that of tick 500.
    if (!Running()) {
        spans[from].lastTick = lastTick = tick - 1;
        return;
    }
    spans[from].lastTick = tick;
    const int next = show.current;
    spans[next].firstTick = tick + 1;
    if (played[next]) {
        // Start ran on an instance that has been played before: a fresh one takes its place, started alike.
        Remake(next);
        workStep = "started";
        show.parts[next]->Start();
        checkpoints[next].gl.Restore();
    } else if (!checkpoints[next].taken) {
        checkpoints[next] = {true, tick, ShowGlState::Capture()};
    }
    played[next] = true;
}

void ShowSeek::Remake(int scene) {
    const GPictureHandOn handOn; // the new instance takes over the pictures of the old that did not change
    CPart*& part = show.parts[scene];
    part->Release();
    DeleteOwned(part);
    part = make(scene);
    // The generator goes back to where it stood before this scene's first Init, and after the new
    // Init to where it stood once all scenes had been initialised.
    RewindRandomDraws(drawsBefore[scene]);
    InitScene(scene);
    RewindRandomDraws(drawsAfterInit);
    played[scene] = false;
}

// The comparison is strict because a scene that starts on tick 100 draws from 101: target 100
// still belongs to the scene before it, target 101 to the new one. Target 0 matches no checkpoint
// and falls back to scene 0.
int ShowSeek::CheckpointBefore(int target) const {
    int latest = 0;
    for (int i = 0; i < SceneCount(); ++i)
        if (checkpoints[i].taken && checkpoints[i].tick < target)
            latest = i;
    return latest;
}

void ShowSeek::StartAt(int scene) {
    if (played[scene])
        Remake(scene);
    const Checkpoint& checkpoint = checkpoints[scene];
    UseVirtualClock(kVirtualEpoch);
    // Start must read the time it read in straight play: a checkpoint at tick 100 puts the clock
    // 3.3 s after the epoch.
    AdvanceVirtualClock(checkpoint.tick * kTickMicros);
    tick = checkpoint.tick;
    // The frame of the checkpoint's own tick was drawn by the scene before, except at the show's
    // start.
    frameScene = scene > 0 ? scene - 1 : 0;
    show.current = scene;
    show.quit = false;
    workScene = scene;
    workStep = "started";
    show.parts[scene]->Start();
    played[scene] = true;
    // Comes after Start because the checkpoint was also captured after the scene's Start; the
    // other way round, Start could change the restored state.
    checkpoint.gl.Restore();
}

bool ShowSeek::PlayTo(int target) {
    if (tick == target) { // the show's start: nothing drawn yet
        ClearFrame();
        return true;
    }
    SetDrawing(false);
    while (Running() && tick < target - 1)
        Advance(PresentNothing);
    SetDrawing(true);
    bool presented = false;
    // The callback only notes that a frame was finished, which leaves it in the back buffer. If
    // the show ends on this tick the callback is not called and the result is false.
    if (Running() && tick == target - 1)
        Advance([&] { presented = true; });
    return presented;
}

bool ShowSeek::SeekTo(int target) {
    if (!straight || target < 0)
        return false;
    const int from = CheckpointBefore(target);
    // From tick 150 to target 200, a checkpoint at 100 means playing on, while one at 180 is
    // nearer and is restarted from.
    const bool playOn = Running() && tick < target && tick >= checkpoints[from].tick;
    if (!playOn)
        StartAt(from);
    return PlayTo(target);
}

bool ShowSeek::Reload(const std::vector<int>& scenes) {
    if (!straight)
        return false;
    for (int scene : scenes)
        if (scene >= 0 && scene < SceneCount())
            Remake(scene);
    return SeekTo(tick);
}

std::vector<int> ShowSeek::ScenesLoading(const std::string& path) const {
    std::vector<int> scenes;
    for (int i = 0; i < SceneCount(); ++i) {
        const std::vector<std::string>& paths = picturePaths[i];
        if (std::find(paths.begin(), paths.end(), path) != paths.end())
            scenes.push_back(i);
    }
    return scenes;
}

const std::vector<SceneSpan>& ShowSeek::Timeline() {
    if (!straight || endSought || lastTick >= 0)
        return spans;
    // Set before playing, so a show that reaches the tick limit without ending is not played
    // through again on each call.
    endSought = true;
    const int back = tick;
    SetDrawing(false);
    while (Running() && tick < kMaxShowTicks)
        Advance(PresentNothing);
    SetDrawing(true);
    SeekTo(back);
    return spans;
}

int ShowSeek::LastTick() {
    Timeline();
    return lastTick;
}

int ShowSeek::SceneAt(int at) {
    // Tick 0 lies in no span, since scene 0's begins at 1.
    if (at == 0)
        return 0;
    const std::vector<SceneSpan>& timeline = Timeline();
    for (int i = 0; i < SceneCount(); ++i)
        if (timeline[i].firstTick <= at && at <= timeline[i].lastTick)
            return i;
    return -1;
}

const ShowGlState* ShowSeek::SceneStartState(int scene) const {
    return checkpoints[scene].taken ? &checkpoints[scene].gl : nullptr;
}

std::string ShowSeek::SceneName(int index) const {
    const CPart& part = *show.parts[index];
    const char* mangled = typeid(part).name();
    int status = 0;
    // The demangler allocates the name with malloc, hence std::free. If it fails, the mangled name
    // is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    const std::string qualified = status == 0 && name ? name.get() : mangled;
    const std::string::size_type scope = qualified.rfind("::");
    return scope == std::string::npos ? qualified : qualified.substr(scope + 2);
}
