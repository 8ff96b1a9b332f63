/*
 * Plays the scenes one after another from queued events: the loop waits for an event, a user event
 * becomes a tick, and a tick draws the current scene or moves on to the next. The Show passed
 * along carries the scene list, the current index and the quit flag. Scenes must be initialised
 * before the show begins and are released after the loop returns.
 */
#include "driver/Show.h"

#include "driver/EventWait.h"
#include "driver/SceneTable.h"
#include "driver/ScreenFill.h"
#include "gfx/DrawSwitch.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr double kFieldOfViewDegrees = 45.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 100.0;
constexpr int kKeysLookedAt = 16; // key presses waiting in the queue that are checked for Escape

} // namespace

SDL_Surface* SetShowVideoMode() {
    // Held for the life of the process, as the library holds it: the library never frees it, and a leak
    // checker would otherwise report it at exit.
    static SDL_Surface* videoSurface = nullptr;
    videoSurface = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, kVideoFlags);
    SDL_ShowCursor(SDL_DISABLE);
    if (videoSurface)
        CoverScreenWithoutWindowManager();
    return videoSurface;
}

void SetUpProjection(const SDL_Surface* screen) {
    glViewport(0, 0, screen->w, screen->h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = static_cast<float>(screen->w) / static_cast<float>(screen->h);
    gluPerspective(kFieldOfViewDegrees, aspect, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<CPart*> CreateScenes(SDL_Surface* screen) {
    std::vector<CPart*> parts;
    for (const SceneEntry& scene : kSceneTable)
        parts.push_back(scene.make(screen));
    return parts;
}

bool InitScenes(Show& show) {
    for (CPart* part : show.parts)
        if (!part->Init())
            return false;
    return true;
}

void BeginShow(Show& show, int first) {
    show.current = first;
    // A start index past the last scene, such as 10 of 10, ends the show without starting any.
    show.quit = first >= static_cast<int>(show.parts.size());
    if (!show.quit)
        show.parts[first]->Start();
}

void RunTick(Show& show, const Present& present) {
    ClearFrame();
    // Resets whichever matrix is selected: SetUpProjection leaves model-view selected, and a scene
    // that selects another must put it back.
    glLoadIdentity();
    CPart* part = show.parts[show.current];
    if (part->Draw()) {
        present();
        return;
    }
    part->Stop();
    ++show.current;
    // After the last of ten scenes the index is 10, which names no scene, so this returns before
    // the lookup below.
    if (show.current == static_cast<int>(show.parts.size())) {
        show.quit = true;
        return;
    }
    show.parts[show.current]->Start();
    present(); // the last frame that the finished scene drew
}

bool EndRequestWaiting() {
    SDL_Event events[kKeysLookedAt];
    if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0)
        return true;
    // Peeking leaves the presses queued for HandleEvent; on an error the count is -1 and the loop
    // is skipped.
    const int keys = SDL_PeepEvents(events, kKeysLookedAt, SDL_PEEKEVENT, SDL_KEYDOWNMASK);
    for (int i = 0; i < keys; ++i)
        if (events[i].key.keysym.sym == SDLK_ESCAPE)
            return true;
    return false;
}

void HandleEvent(Show& show, const SDL_Event& event, const Present& present) {
    switch (event.type) {
    case SDL_QUIT:
        show.quit = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE)
            show.quit = true;
        break;
    case SDL_USEREVENT:
        if (EndRequestWaiting())
            show.quit = true; // the tick is dropped, as the loop drops the event after a quit
        else
            RunTick(show, present);
        break;
    default:
        break;
    }
}

void RunEventLoop(Show& show, const Present& present) {
    for (;;) {
        SDL_Event event;
        WaitForEvent(event);
        // Tested after the wait, so leaving takes one more event; the ticks must keep coming until
        // this returns.
        if (show.quit)
            return;
        HandleEvent(show, event, present);
    }
}

void ReleaseScenes(Show& show) {
    // Taken by reference, so DeleteOwned nulls the list's own entry; the list keeps its length.
    for (CPart*& part : show.parts) {
        part->Release();
        DeleteOwned(part);
    }
}
