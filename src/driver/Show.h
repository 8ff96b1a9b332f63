#pragma once

#include "driver/CPart.h"

#include <SDL.h>

#include <functional>
#include <vector>

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScreenDepth = 32;
constexpr Uint32 kVideoFlags = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT | SDL_DOUBLEBUF | SDL_FULLSCREEN;
inline constexpr const char* kMusicPath = "data/muzon_dlya_tarvik.ogg";

// The running show: the scenes in show order (owned), the current one, and whether it is to end.
struct Show {
    std::vector<CPart*> parts;
    int current = 0;
    bool quit = false;
};

// Shows a finished frame: the buffer swap in the show; the offline renderer reads the frame back first.
using Present = std::function<void()>;

// Sets the show's full-screen OpenGL video mode and hides the cursor, whether or not the mode could be set;
// null on failure. The surface belongs to the library, which keeps it until the process ends.
SDL_Surface* SetShowVideoMode();

// The viewport and the 45-degree projection, set once after the video mode.
void SetUpProjection(const SDL_Surface* screen);

// Constructs the scenes of the scene table in show order.
std::vector<CPart*> CreateScenes(SDL_Surface* screen);

// Calls Init on every scene in order; false at the first that fails (the rest are left uninitialised).
bool InitScenes(Show& show);

// Starts scene `first` (0 in the show; the offline renderer may preview a later one): the show begins.
void BeginShow(Show& show, int first = 0);

// One tick: clear, identity model-view, Draw the current scene; when it ends, Stop it and Start the next on
// this same tick. The frame is presented, except on the tick on which the last scene ends (the show quits).
void RunTick(Show& show, const Present& present);

// True when Escape or a quit request waits in the event queue. When frames take longer than a tick, ticks
// pile up in the queue; checked before each tick, a viewer's request to end is heard at once, not after the
// whole backlog.
bool EndRequestWaiting();

// Escape or a quit request sets `quit`; a user event is one tick, unless an end request waits behind it;
// other events do nothing.
void HandleEvent(Show& show, const SDL_Event& event, const Present& present);

// Waits for events and handles them until the first event that comes once `quit` is set; that event is
// dropped.
void RunEventLoop(Show& show, const Present& present);

// Releases and deletes every scene in show order, started or not.
void ReleaseScenes(Show& show);
