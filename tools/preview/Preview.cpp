#include "Preview.h"

#include "driver/ShowTime.h"

namespace {

constexpr double kSeekSeconds = 1;
constexpr double kLongSeekSeconds = 5; // with Shift
constexpr Uint32 kInputEvents = SDL_KEYDOWNMASK | SDL_MOUSEBUTTONDOWNMASK | SDL_QUITMASK;

} // namespace

Preview::Preview(PreviewShow& show, Playback& playback)
    : show(show), playback(playback), present([this] { FramePresented(); }) {}

void Preview::Begin(int tick, bool startPaused) {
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
        if (hudShown && event.button.button == SDL_BUTTON_LEFT) {
            const int tick = hud.TickAt(event.button.x, event.button.y, State());
            if (tick > 0)
                SeekTo(tick);
        }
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
    case SDL_VIDEOEXPOSE:
    case SDL_VIDEORESIZE: // the library scales its own 1024x768 buffer into the window's new size
        Repaint();
        break;
    default:
        break;
    }
    if (quit)
        StopPlayback();
}

void Preview::Key(const SDL_keysym& key) {
    const double seek = key.mod & KMOD_SHIFT ? kLongSeekSeconds : kSeekSeconds;
    const double now = TickSeconds(show.Tick());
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
        SceneStart(show.Scene() - 1);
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
    default:
        if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
            SceneStart(key.sym - SDLK_0);
        break;
    }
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
    if (paused)
        return;
    const int scene = show.Scene();
    if (looping && show.Tick() == show.LastTick(scene))
        SeekTo(show.FirstTick(scene));
    else if (show.Tick() < show.LastTick())
        show.Next(present);
    else
        Pause();
}

void Preview::Reload(const std::set<std::string>& paths) {
    const bool pictures = show.Reload(paths, present);
    const bool music = paths.count(kMusicPath) > 0;
    if ((pictures || music) && !paused)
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
    playback.Start(TickSeconds(show.Tick()));
}

void Preview::StopPlayback() {
    ++schedules;
    playback.Stop();
}

void Preview::FramePresented() {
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
    state.notice = notice;
    return state;
}
