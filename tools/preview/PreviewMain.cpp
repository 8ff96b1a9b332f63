// show-preview: plays the show in a window with its music, for the people who make it: pause, seek, step,
// jump to a scene, loop it, and see pictures and music again the moment their files change.

#include "DataWatch.h"
#include "MusicPlayer.h"
#include "Preview.h"
#include "PreviewOptions.h"
#include "PreviewWindow.h"
#include "RealTimePlayback.h"

#include "driver/EventWait.h"
#include "driver/ExitHook.h"
#include "driver/HeapSettings.h"
#include "driver/SceneTable.h"
#include "driver/ScreenFill.h"
#include "driver/ShowTime.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The show's own audio: 44.1 kHz, 16-bit stereo, mixed 1024 sample frames at a time.
constexpr int kAudioFrequency = 44100;
constexpr int kAudioChannels = 2;
constexpr int kAudioChunkSize = 1024;
constexpr int kKeyRepeatDelayMs = 500;
constexpr int kKeyRepeatIntervalMs = 30;
constexpr const char* kDataDirectory = "data";

bool OpenLibraries(bool muted) {
    if (SDL_Init(SDL_INIT_VIDEO | (muted ? 0 : SDL_INIT_AUDIO)) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return false;
    }
    std::atexit(CloseLibraries);
    if (TTF_Init() != 0) {
        std::printf("Failed to init TTF: %s\n", TTF_GetError());
        return false;
    }
    if (!muted && Mix_OpenAudio(kAudioFrequency, AUDIO_S16SYS, kAudioChannels, kAudioChunkSize) < 0) {
        std::printf("Mix_OpenAudio error: %s\n", Mix_GetError());
        return false;
    }
    return true;
}

int Usage(const std::string& error) {
    std::fprintf(stderr, "show-preview: %s\n\n%s", error.c_str(), kPreviewUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kPreviewUsage, stdout);
        return 0;
    }
    PreviewOptions options;
    std::string error;
    if (!ParsePreviewOptions(argc, argv, options, error))
        return Usage(error);
    if (options.scene >= static_cast<int>(kSceneTable.size()))
        return Usage("there is no scene " + std::to_string(options.scene));

    ChooseScreenScaling();
    if (!OpenLibraries(options.muted))
        return 1;
    std::unique_ptr<MusicPlayer> music;
    if (!options.muted) {
        music = std::make_unique<MusicPlayer>();
        music->Load(kMusicPath);
    }
    SDL_EnableKeyRepeat(kKeyRepeatDelayMs, kKeyRepeatIntervalMs);
    SDL_Surface* screen = OpenPreviewWindow(options.windowWidth, options.windowHeight);
    if (!screen)
        return 1;

    PreviewShow show(screen);
    if (!show.Init())
        return 1;
    RealTimePlayback playback(music.get());
    Preview preview(show, playback);
    DataWatch watch(kDataDirectory);
    const int first = options.scene >= 0       ? show.FirstTick(options.scene)
                      : options.atSeconds >= 0 ? NearestTick(options.atSeconds)
                                               : 1;
    preview.Begin(first, options.paused);
    std::fflush(stdout);

    while (!preview.Quit()) {
        SDL_Event event;
        WaitForEvent(event);
        if (event.type != kDataChangedEvent) {
            preview.HandleEvent(event);
            continue;
        }
        const std::set<std::string> changes = watch.TakeChanges();
        if (music && changes.count(kMusicPath))
            music->Load(kMusicPath);
        preview.Reload(changes);
        std::fflush(stdout);
    }
    return 0;
}
