#include "RenderCommands.h"

#include <cstdio>
#include <vector>

namespace {

struct StartAndEnd {
    int startTick = -1; // the tick on which Start ran (its first Draw comes one tick later)
    int endTick = -1;   // the tick on which Draw first returned false
};

} // namespace

int RunTimeline(OfflineShow& show) {
    std::vector<StartAndEnd> spans(show.SceneCount());
    if (show.Running())
        spans[show.CurrentScene()].startTick = 0;
    while (show.Running()) {
        const int drawing = show.CurrentScene();
        if (!show.Play([](const PresentedTick&) { return true; }, show.TickCount() + 1))
            return 1;
        if (show.CurrentScene() == drawing)
            continue;
        spans[drawing].endTick = show.TickCount();
        if (show.Running())
            spans[show.CurrentScene()].startTick = show.TickCount();
    }

    std::printf("%-5s %-12s %10s %10s %10s %10s %10s\n", "scene", "class", "start tick", "start s",
                "end tick", "end s", "length s");
    for (int i = 0; i < show.SceneCount(); ++i) {
        const StartAndEnd& span = spans[i];
        if (span.startTick < 0)
            continue;
        std::printf("%-5d %-12s %10d %10.3f %10d %10.3f %10.3f\n", i, show.SceneName(i).c_str(),
                    span.startTick, TickSeconds(span.startTick), span.endTick, TickSeconds(span.endTick),
                    TickSeconds(span.endTick - span.startTick));
    }
    std::printf("show ends on tick %d at %.3f s\n", show.TickCount(), TickSeconds(show.TickCount()));
    return 0;
}
