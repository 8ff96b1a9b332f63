// The show's entry point: brings up the libraries, audio, music and video, runs the tick-driven event loop
// over the scene table, and shuts down in order.

#include "driver/ExitHook.h"
#include "driver/HeapSettings.h"
#include "driver/LeakCheck.h"
#include "driver/ScreenFill.h"
#include "driver/Show.h"
#include "driver/TickSource.h"
#include "driver/Warmup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kAudioFrequency = 44100;
constexpr int kAudioChannels = 2; // stereo
constexpr int kAudioChunkSize = 1024;
constexpr int kMixerChannels = 5;
constexpr int kMusicChannel = 0;
constexpr int kKeyRepeatDelayMs = 500;
constexpr int kKeyRepeatIntervalMs = 30;

int Fail(const char* format) {
    std::printf(format, SDL_GetError());
    return 1;
}

// Without a display the multimedia library falls back to a video driver that shows nothing, and the show
// would play unseen and report success. Such a driver counts only when the user asked for it by name.
bool OnADisplay() {
    char name[32] = "";
    SDL_VideoDriverName(name, sizeof name);
    const bool invisible = std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
    return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

void PresentFrame() {
    SDL_GL_SwapBuffers();
}

} // namespace

int main() {
    KeepFreedMemoryForReuse();
    ChooseScreenScaling();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0)
        return Fail("Unable to init SDL: %s\n");
    if (!OnADisplay()) {
        SDL_Quit();
        SDL_SetError("No available video device");
        return Fail("Unable to init SDL: %s\n");
    }
    std::atexit(CloseLibraries);

    if (TTF_Init() != 0)
        return Fail("Failed to init TTF: %s\n");
    if (Mix_OpenAudio(kAudioFrequency, AUDIO_S16SYS, kAudioChannels, kAudioChunkSize) < 0)
        return Fail("Mix_OpenAudio error: %s\n");
    if (Mix_AllocateChannels(kMixerChannels) != kMixerChannels) {
        std::puts("Can't allocate 5 channels");
        return 1;
    }
    int frequency, channels;
    Uint16 format;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return Fail("Mix_QuerySpec error: %s\n");

    // The mixer decodes the whole track into memory and closes the stream itself.
    Mix_Chunk* music = Mix_LoadWAV_RW(SDL_RWFromFile(kMusicPath, "rb"), 1);
    if (!music) {
        std::puts("Unable to load music");
        return 1;
    }

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_EnableKeyRepeat(kKeyRepeatDelayMs, kKeyRepeatIntervalMs);
    SDL_Surface* screen = SetShowVideoMode();
    if (!screen) {
        Fail("Unable to set 1024x768 video: %s\n");
        Mix_FreeChunk(music);
        return 1;
    }
    SetUpProjection(screen);
    KeepGlDriverLoaded();

    Show show;
    show.parts = CreateScenes(screen);
    if (!InitScenes(show)) {
        std::puts("Unable to init parts");
        return 1;
    }
    WarmUpDrawing();
    WarmUpPresenting(PresentFrame);

    TickSource ticks;
    if (!ticks.Start()) {
        std::puts("Unable to start the tick");
        return 1;
    }
    Mix_PlayChannelTimed(kMusicChannel, music, 0, -1);
    BeginShow(show);

    RunEventLoop(show, PresentFrame);

    ReleaseScenes(show);
    ticks.Stop();
    Mix_HaltChannel(kMusicChannel);
    Mix_FreeChunk(music);
    std::puts("Exited cleanly");
    return 0;
}
