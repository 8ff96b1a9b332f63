// show-preview: plays the show in a window with its music, for the people who make it: pause, seek, step,
// jump to a scene, loop it, and see pictures and music again the moment their files change; run from its
// build tree, it swaps in the scenes' code built again at every save, and builds itself again and starts
// anew in its own place when the rest of the show's code or its own changes. The process started by its
// maker is the session's supervisor (Supervisor.h); the preview is its child, the same program.

#include "CodeLoop.h"
#include "DataWatch.h"
#include "EscapeWatch.h"
#include "FailureReport.h"
#include "Heartbeat.h"
#include "MusicPlayer.h"
#include "Preview.h"
#include "PreviewOptions.h"
#include "PreviewWindow.h"
#include "RealTimePlayback.h"
#include "ResumePoint.h"
#include "SceneCode.h"
#include "Supervisor.h"
#include "SupervisorLink.h"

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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// The show's own audio: 44.1 kHz, 16-bit stereo, mixed 1024 sample frames at a time.
constexpr int kAudioFrequency = 44100;
constexpr int kAudioChannels = 2;
constexpr int kAudioChunkSize = 1024;
constexpr int kKeyRepeatDelayMs = 500;
constexpr int kKeyRepeatIntervalMs = 30;
constexpr const char* kDataDirectory = "data";
constexpr const char* kResumeFile = "resume"; // in the session's folder, written by the supervisor
constexpr int kBeatMs = 500;                  // the heartbeat while nothing happens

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

// The source and build trees that the preview was built from (the environment may name others); false when
// it does not run from a build tree.
bool FindCodeTrees(std::string& sourceDir, std::string& buildDir) {
    const char* source = std::getenv("SHOW_PREVIEW_SOURCE_DIR");
    const char* build = std::getenv("SHOW_PREVIEW_BUILD_DIR");
    sourceDir = source ? source : SHOW_SOURCE_DIR;
    buildDir = build ? build : SHOW_BUILD_DIR;
    return std::filesystem::exists(buildDir + "/CMakeCache.txt") &&
           std::filesystem::exists(sourceDir + "/src");
}

std::unique_ptr<SceneCode> CodeTrees(const std::string& session) {
    std::string sourceDir, buildDir;
    if (!FindCodeTrees(sourceDir, buildDir))
        return nullptr;
    return std::make_unique<SceneCode>(sourceDir, buildDir, session);
}

// The preview itself, as the supervisor's child in the session's folder `session`.
int Play(PreviewOptions options, const std::string& session) {
    ResumePoint resume;
    std::string error;
    const std::string resumeFile = session + "/" + kResumeFile;
    const bool resuming = std::filesystem::exists(resumeFile);
    if (resuming && !ReadResumePoint(resumeFile, resume, error)) {
        std::printf("show-preview: %s\n", error.c_str());
        return 1;
    }
    if (resuming) {
        options.windowWidth = resume.windowWidth;
        options.windowHeight = resume.windowHeight;
    }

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
    const EscapeWatch escape;
    const Heartbeat heartbeat;

    CodeLoop code(screen, options.windowWidth, options.windowHeight);
    if (!resume.module.empty() && !code.TakeModule(resume.module))
        resume.notice = "the last good scene code cannot be loaded again: back on the preview's own";
    // Watched before the scenes load, so that nothing saved meanwhile is missed; what was saved before,
    // since the code on screen was built, is found against what its build read.
    std::unique_ptr<SceneCode> trees = CodeTrees(session);
    std::vector<std::string> watched = {kDataDirectory};
    for (const std::string& root : trees ? trees->Roots() : std::vector<std::string>())
        watched.push_back(root);
    DataWatch watch(watched);
    if (resume.programBehind)
        code.ProgramBehind();
    Stamps builtFrom;
    if (trees && ReadStamps(trees->StampsFile(), builtFrom))
        watch.ChangedSince(builtFrom, trees->Roots());
    code.Watch(std::move(trees));
    PreviewShow show(code.Maker(), code.SceneCount());
    ReportFailures(show);
    if (!show.Init())
        return 1;
    NoteSceneNames(show);
    RealTimePlayback playback(music.get());
    Preview preview(show, playback);
    code.Attach(preview, show);
    if (resuming) {
        preview.Restore(resume.looping, resume.hudShown);
        preview.Begin(resume.tick, resume.paused);
        if (!resume.notice.empty())
            preview.Notify(resume.notice);
        std::printf("show-preview: on again at tick %d\n", show.Tick());
    } else {
        preview.Begin(options.scene >= 0       ? show.FirstTick(options.scene)
                      : options.atSeconds >= 0 ? NearestTick(options.atSeconds)
                                               : 1,
                      options.paused);
    }
    SayToSupervisor(Say::kShown);
    std::fflush(stdout);

    // The heartbeat: where the preview stands, after every event and at least every kBeatMs.
    const auto beat = [&] { SayToSupervisor(std::string(Say::kAt) + " " + PositionLine(code.Here())); };
    // Changes and build results wait in the watch and the build, not in the event queue, which drops what
    // comes while it is full: they are looked for after every event and every beat.
    while (!preview.Quit() && !code.Rebuilt()) {
        beat();
        code.ShowProgress();
        SDL_Event event;
        if (WaitForEvent(event, kBeatMs) && event.type != kDataChangedEvent &&
            event.type != kCodeBuiltEvent) {
            if (event.type == SDL_VIDEORESIZE)
                code.Resized(event.resize.w, event.resize.h);
            preview.HandleEvent(event);
        }
        if (code.Watching() && code.BuildEnded())
            code.Built();
        const std::set<std::string> changes = watch.TakeChanges();
        if (changes.empty())
            continue;
        if (music && changes.count(kMusicPath))
            music->Load(kMusicPath);
        preview.Reload(changes);
        code.SourcesChanged(changes);
        std::fflush(stdout);
    }
    // Taking the show and the libraries down may take long on a busy machine: that is no hang.
    SayToSupervisor(Say::kEnding);
    StopReportingFailures();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line on the terminal as it comes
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
    std::string session;
    int link = -1;
    if (!TakeSupervisorLink(session, link)) {
        std::string sourceDir, buildDir;
        return Supervise(argv, FindCodeTrees(sourceDir, buildDir) ? buildDir : "");
    }
    return Play(options, session);
}
