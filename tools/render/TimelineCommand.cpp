#include "RenderCommands.h"

#include <cstdio>
#include <vector>

namespace {

struct StartAndEnd {
    int startTick = -1; // the tick on which Start ran (its first Draw comes one tick later)
    int endTick = -1;   // the tick on which Draw first returned false
};

// The table of spans, the scenes named as `seek` names them, and the tick on which the show ends.
void PrintTimeline(const std::vector<StartAndEnd>& spans, const ShowSeek& seek, int endTick) {
    std::printf("%-5s %-12s %10s %10s %10s %10s %10s\n", "scene", "class", "start tick", "start s",
                "end tick", "end s", "length s");
    for (size_t i = 0; i < spans.size(); ++i) {
        const StartAndEnd& span = spans[i];
        if (span.startTick < 0)
            continue;
        std::printf("%-5zu %-12s %10d %10.3f %10d %10.3f %10.3f\n", i,
                    seek.SceneName(static_cast<int>(i)).c_str(), span.startTick, TickSeconds(span.startTick),
                    span.endTick, TickSeconds(span.endTick), TickSeconds(span.endTick - span.startTick));
    }
    std::printf("show ends on tick %d at %.3f s\n", endTick, TickSeconds(endTick));
}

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
    PrintTimeline(spans, show.Seek(), show.TickCount());
    return 0;
}

int RunSoughtTimeline(ShowSeek& seek) {
    // A scene's first frame comes the tick after its Start; it ends on the tick of its last frame, which
    // hands over, except the last scene: the show ends on the tick after its last frame, which has none.
    const std::vector<SceneSpan>& sought = seek.Timeline();
    const int endTick = seek.LastTick() + 1;
    std::vector<StartAndEnd> spans(sought.size());
    for (size_t i = 0; i < sought.size(); ++i)
        if (sought[i].firstTick >= 0)
            spans[i] = {sought[i].firstTick - 1,
                        sought[i].lastTick == endTick - 1 ? endTick : sought[i].lastTick};
    PrintTimeline(spans, seek, endTick);
    return 0;
}
