#include "RenderCommands.h"

#include <cstdio>

int RunRenderCommand(OfflineShow& show, const RenderOptions& options) {
    if (!show.Begin(options.fromScene)) {
        std::fprintf(stderr, "show-render: there is no scene %d (the show has %d)\n", options.fromScene,
                     show.SceneCount());
        return 2;
    }
    switch (options.command) {
    case RenderCommand::Frames:
        return RunFrames(show, options);
    case RenderCommand::Sheet:
        return RunSheet(show, options);
    case RenderCommand::Video:
        return RunVideo(show, options);
    case RenderCommand::Timeline:
        return RunTimeline(show);
    case RenderCommand::Bench:
        return RunBench(show);
    }
    return 2;
}

std::string FrameFileName(OfflineShow& show, const PresentedTick& presented) {
    char name[64];
    std::snprintf(name, sizeof name, "t%08.3f_scene%d_", TickSeconds(presented.tick), presented.scene);
    return name + show.SceneName(presented.scene) + ".png";
}
