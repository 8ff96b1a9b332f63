/*
 * Starts the show at the requested scene, makes the output directory and then hands over to the
 * function for the chosen command, whose result becomes the exit status. It also builds the names
 * of frame files from show time, scene index and scene name.
 */
#include "RenderCommands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The directory that the output goes into (frames: the output itself), made before anything is drawn.
bool MakeOutputDirectory(const RenderOptions& options) {
    if (options.out.empty())
        return true;
    const std::filesystem::path out(options.out);
    // For a file, only its parent is made: "a/b.png" gives "a", while a bare "b.png" gives an
    // empty path and needs nothing.
    const std::filesystem::path directory =
        options.command == RenderCommand::Frames ? out : out.parent_path();
    if (directory.empty())
        return true;
    std::error_code failure;
    std::filesystem::create_directories(directory, failure);
    // The error code decides, not the call's return value, which is also false when the directory
    // already exists.
    if (failure)
        std::fprintf(stderr, "show-render: cannot make %s: %s\n", directory.c_str(),
                     failure.message().c_str());
    return !failure;
}

} // namespace

int RunRenderCommand(OfflineShow& show, const RenderOptions& options) {
    if (!show.Begin(options.fromScene)) {
        std::fprintf(stderr, "show-render: there is no scene %d (the show has %d)\n", options.fromScene,
                     show.SceneCount());
        return 2;
    }
    if (!MakeOutputDirectory(options))
        return 1;
    switch (options.command) {
    case RenderCommand::Frames:
        return RunFrames(show, options);
    case RenderCommand::Sheet:
        return RunSheet(show, options);
    case RenderCommand::Video:
        return RunVideo(show, options);
    case RenderCommand::Light:
        return RunLight(show, options);
    case RenderCommand::Timeline:
        return options.seek ? RunSoughtTimeline(show.Seek()) : RunTimeline(show);
    case RenderCommand::Bench:
        return RunBench(show);
    case RenderCommand::SeekBench:
        return RunSeekBench(show);
    }
    return 2;
}

std::string FrameFileName(OfflineShow& show, const PresentedTick& presented) {
    return FrameFileName(presented.tick, presented.scene, show.SceneName(presented.scene));
}

std::string FrameFileName(int tick, int scene, const std::string& sceneName) {
    char name[64];
    // Width 8 counts the point and three decimals, so tick 373 gives "t0012.309"; the zero padding
    // makes names sort by time. The scene name is appended outside the fixed buffer and cannot be
    // cut.
    std::snprintf(name, sizeof name, "t%08.3f_scene%d_", TickSeconds(tick), scene);
    return name + sceneName + ".png";
}
