#include "Preview.h"

#include "FrameSave.h"

#include "driver/ShowTime.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr double kSeekSeconds = 1;
constexpr double kLongSeekSeconds = 5;     // with Shift
constexpr double kSceneRestartSeconds = 1; // Page Up within this of a scene's start goes to the one before
constexpr Uint32 kTypingMs = 1000;         // digits this close make one number

// Playing speeds: `frames` ticks of the show every `every` ticks of real time.
struct Speed {
    int frames;
    int every;
    const char* name;
};
constexpr Speed kSpeeds[] = {{1, 4, "1/4"}, {1, 2, "1/2"}, {1, 1, "1"}, {2, 1, "2"}};
constexpr int kNormalSpeed = 2;
constexpr int kFastestSpeed = static_cast<int>(std::size(kSpeeds)) - 1;
constexpr Uint32 kInputEvents =
    SDL_KEYDOWNMASK | SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK | SDL_MOUSEMOTIONMASK | SDL_QUITMASK;

} // namespace

Preview::Preview(PreviewShow& show, Playback& playback)
    : show(show), playback(playback), present([this] { FramePresented(); }), speed(kNormalSpeed) {}

void Preview::ReadMusic() {
    std::string error;
    if (!ReadMusicStructure(kMusicStructurePath, show.LastTick(), music, error))
        std::printf("show-preview: the timeline shows no music: %s\n", error.c_str());
}

void Preview::Begin(int tick, bool startPaused) {
    ReadMusic();
    ReadFlashMarks();
    std::string error;
    if (!bookmarks.Read(error))
        std::printf("show-preview: no bookmarks: %s\n", error.c_str());
    show.Seek(tick, present);
    if (startPaused)
        Repaint(); // says "paused"
    else
        Resume();
}

void Preview::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_KEYDOWN:
        Key(event.key.keysym);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        Mouse(event);
        break;
    case SDL_USEREVENT: {
        // Keys and clicks that wait behind ticks (frames slower than the tick) are heard first, not after the
        // backlog. A tick of a schedule that they stopped or started again is dropped.
        const int schedule = schedules;
        SDL_Event input;
        while (!quit && SDL_PeepEvents(&input, 1, SDL_GETEVENT, kInputEvents) > 0)
            HandleEvent(input);
        if (schedule == schedules)
            PlayTick();
        break;
    }
    case SDL_VIDEORESIZE: // the library scales its own 1024x768 buffer into the window's new size
        hud.FitWindow(event.resize.w, event.resize.h);
        Repaint();
        break;
    case SDL_VIDEOEXPOSE:
        Repaint();
        break;
    default:
        break;
    }
    if (quit)
        StopPlayback();
}

// A click on the timeline seeks there and a drag from it seeks as it moves; the wheel over it zooms.
void Preview::Mouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONUP) {
        if (event.button.button == SDL_BUTTON_LEFT && scrubbed.last > 0) {
            scrubbed = {};
            Repaint();
        }
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        if (scrubbed.last == 0)
            return;
        // Only where the pointer is now: motions that queued up behind a slow frame are passed over.
        SDL_Event latest = event;
        while (SDL_PeepEvents(&latest, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0) {
        }
        const int tick = hud.TickAlong(latest.motion.x, State());
        if (tick != show.Tick())
            SeekTo(tick);
        return;
    }
    const int tick = hudShown ? hud.TickAt(event.button.x, event.button.y, State()) : 0;
    if (tick == 0)
        return;
    if (event.button.button == SDL_BUTTON_LEFT) {
        scrubbed = ViewOf(State()); // the span stays put under the pointer while it drags
        SeekTo(tick);
    } else if (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN) {
        ZoomBy(event.button.button == SDL_BUTTON_WHEELUP ? 1 : -1);
    }
}

void Preview::Key(const SDL_keysym& key) {
    const double seek = key.mod & KMOD_SHIFT ? kLongSeekSeconds : kSeekSeconds;
    const double now = TickSeconds(show.Tick());
    const bool digit = key.sym >= SDLK_0 && key.sym <= SDLK_9;
    if (!digit)
        typed = -1;
    switch (key.sym) {
    case SDLK_ESCAPE:
        quit = true;
        break;
    case SDLK_SPACE:
        if (paused)
            Resume();
        else
            Pause();
        break;
    case SDLK_LEFT:
        SeekTo(NearestTick(now - seek));
        break;
    case SDLK_RIGHT:
        SeekTo(NearestTick(now + seek));
        break;
    case SDLK_COMMA:
        Step(-1);
        break;
    case SDLK_PERIOD:
        Step(1);
        break;
    case SDLK_PAGEUP:
        SceneBack();
        break;
    case SDLK_PAGEDOWN:
        SceneStart(show.Scene() + 1);
        break;
    case SDLK_HOME:
        SeekTo(1);
        break;
    case SDLK_l:
        looping = !looping;
        Repaint();
        break;
    case SDLK_h:
        hudShown = !hudShown;
        Repaint();
        break;
    case SDLK_s:
        SaveShownFrame();
        break;
    case SDLK_b: {
        std::string error;
        if (!bookmarks.Toggle(show.Tick(),
                              "scene " + std::to_string(show.Scene()) + " " + show.SceneName(show.Scene()) +
                                  " " + ShowClock(show.Tick()),
                              error))
            std::printf("show-preview: no bookmark set or cleared: %s\n", error.c_str());
        Repaint();
        break;
    }
    case SDLK_LEFTBRACKET:
    case SDLK_RIGHTBRACKET: {
        const int mark =
            key.sym == SDLK_LEFTBRACKET ? bookmarks.Previous(show.Tick()) : bookmarks.Next(show.Tick());
        if (mark > 0)
            SeekTo(mark);
        break;
    }
    case SDLK_i:
        SetRangePoint(rangeIn);
        break;
    case SDLK_o:
        SetRangePoint(rangeOut);
        break;
    case SDLK_UP:
        ChangeSpeed(1);
        break;
    case SDLK_DOWN:
        ChangeSpeed(-1);
        break;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
        ZoomBy(1);
        break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        ZoomBy(-1);
        break;
    default:
        if (digit)
            TypeDigit(key.sym - SDLK_0);
        break;
    }
}

// A digit soon after another extends the number when that makes a scene's; else it starts a new one.
void Preview::TypeDigit(int digit) {
    const Uint32 now = SDL_GetTicks();
    const int longer = typed * 10 + digit;
    typed = typed > 0 && now - typedAt <= kTypingMs && longer < show.SceneCount() ? longer : digit;
    typedAt = now;
    SceneStart(typed);
}

// At the tick on screen, or cleared when it is there already.
void Preview::SetRangePoint(int& point) {
    point = point == show.Tick() ? 0 : show.Tick();
    Repaint();
}

void Preview::ChangeSpeed(int steps) {
    speed = std::clamp(speed + steps, 0, kFastestSpeed);
    waitedTicks = 0;
    if (!paused)
        StartPlayback(); // with the music or without
    Repaint();
}

void Preview::ZoomBy(int steps) {
    zoom = std::clamp(zoom + steps, 0, MostZoom(show.LastTick()));
    Repaint();
}

// The show's frame alone, as the renderer writes it, then the HUD over it again.
void Preview::SaveShownFrame() {
    frame.Draw();
    const int tick = show.Tick();
    const std::string path = SaveFrame(tick, show.Scene(), show.SceneName(show.Scene()));
    if (!path.empty())
        std::printf("show-preview: saved %s\n%s", path.c_str(), WaysBackTo(tick).c_str());
    std::fflush(stdout);
    ShowHudAndSwap();
}

void Preview::SeekTo(int tick) {
    show.Seek(tick, present);
    if (!paused)
        StartPlayback();
}

void Preview::SceneStart(int scene) {
    if (scene >= 0 && scene < show.SceneCount())
        SeekTo(show.FirstTick(scene));
}

void Preview::SceneBack() {
    const int scene = show.Scene();
    const bool wellIn = TickSeconds(show.Tick()) - TickSeconds(show.FirstTick(scene)) > kSceneRestartSeconds;
    SceneStart(wellIn ? scene : scene - 1);
}

void Preview::Step(int ticks) {
    Pause();
    const int scene = show.Scene();
    if (looping && ticks > 0 && show.Tick() == show.LastTick(scene))
        show.Seek(show.FirstTick(scene), present);
    else if (looping && ticks < 0 && show.Tick() == show.FirstTick(scene))
        show.Seek(show.LastTick(scene), present);
    else if (ticks > 0 && show.Tick() < show.LastTick())
        show.Next(present);
    else if (ticks < 0)
        show.Seek(show.Tick() - 1, present);
}

void Preview::Pause() {
    if (paused)
        return;
    paused = true;
    StopPlayback();
    Repaint();
}

void Preview::Resume() {
    paused = false;
    StartPlayback();
    Repaint();
}

// A tick of real time while playing: the next frame, back to the scene's first in a loop, and a pause after
// the show's last frame. Ticks that were already waiting when the show paused are dropped.
void Preview::PlayTick() {
    if (paused || ++waitedTicks < kSpeeds[speed].every)
        return;
    waitedTicks = 0;
    for (int frame = 0; frame < kSpeeds[speed].frames && Advance(); ++frame) {
    }
}

// The range's out point goes round to its in point, exactly; else the scene's last frame to its first in a
// scene loop; else on, and a pause after the show's last frame.
bool Preview::Advance() {
    const int scene = show.Scene();
    if (RangeLooping() && show.Tick() == rangeOut) {
        SeekTo(rangeIn);
        return false;
    }
    if (!RangeLooping() && looping && show.Tick() == show.LastTick(scene)) {
        SeekTo(show.FirstTick(scene));
        return false;
    }
    if (show.Tick() < show.LastTick()) {
        show.Next(present);
        return true;
    }
    Pause();
    return false;
}

void Preview::ReadFlashMarks() {
    flashMarks = CurrentFlashMarks(kFlashMarksPath, [this](int scene, const std::string& picture) {
        return scene < show.SceneCount() && show.Loads(scene, picture);
    });
}

void Preview::Reload(const std::set<std::string>& paths) {
    ReadFlashMarks(); // before the frame shows again: a changed picture takes its scene's marks away
    const bool pictures = show.Reload(paths, present);
    const bool track = paths.count(kMusicPath) > 0;
    if (paths.count(kMusicStructurePath)) {
        ReadMusic();
        if (!pictures)
            Repaint();
    }
    if ((pictures || track) && !paused)
        StartPlayback();
}

bool Preview::Replace(SceneMaker make, int sceneCount) {
    if (!show.Replace(std::move(make), sceneCount, present))
        return false;
    if (!paused)
        StartPlayback();
    return true;
}

void Preview::Notify(const std::string& text) {
    notice = text;
    Repaint();
}

void Preview::StartPlayback() {
    ++schedules;
    waitedTicks = 0;
    playback.Start(TickSeconds(show.Tick()), speed == kNormalSpeed);
}

void Preview::StopPlayback() {
    ++schedules;
    playback.Stop();
}

void Preview::FramePresented() {
    if (hudShown) { // the cost it shows is the GL's work on the frame too, not only the calls that queue it;
        glFinish(); // hidden, the GL is left to draw while the next tick is awaited
        cost.Add(show.DrawMs());
    }
    frame.Capture();
    if (frameWatcher)
        frameWatcher();
    ShowHudAndSwap();
}

void Preview::Repaint() {
    frame.Draw();
    ShowHudAndSwap();
}

void Preview::ShowHudAndSwap() {
    if (hudShown)
        hud.Draw(State());
    else
        hud.DrawNotice(notice);
    SDL_GL_SwapBuffers();
}

HudState Preview::State() const {
    HudState state;
    state.tick = show.Tick();
    state.scene = show.Scene();
    state.sceneName = show.SceneName(state.scene);
    state.paused = paused;
    state.looping = looping;
    for (int scene = 0; scene < show.SceneCount(); ++scene)
        state.sceneFirstTicks.push_back(show.FirstTick(scene));
    state.lastTick = show.LastTick();
    state.zoom = zoom;
    state.held = scrubbed;
    state.music = music.Empty() ? nullptr : &music;
    state.notice = notice;
    state.cost = &cost;
    state.flashes = &flashMarks;
    state.bookmarks = &bookmarks.All();
    state.rangeIn = rangeIn;
    state.rangeOut = rangeOut;
    state.speed = kSpeeds[speed].name;
    return state;
}
