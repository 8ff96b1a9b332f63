#include "RenderCommands.h"
#include "RgbImage.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

std::set<int> WantedTicks(const RenderOptions& options) {
    std::set<int> ticks;
    for (double seconds : options.atSeconds)
        ticks.insert(NearestTick(seconds));
    if (options.hasRange)
        for (int tick = NearestTick(options.rangeFrom); tick <= NearestTick(options.rangeTo);
             tick += options.everyTicks)
            ticks.insert(tick);
    return ticks;
}

} // namespace

int RunFrames(OfflineShow& show, const RenderOptions& options) {
    std::set<int> wanted = WantedTicks(options);
    bool written = true;
    const bool ended = show.Play(
        [&](const PresentedTick& presented) {
            if (wanted.erase(presented.tick) == 0)
                return true;
            const std::string path =
                (std::filesystem::path(options.out) / FrameFileName(show, presented)).string();
            std::string error;
            written = WritePng(path, ReadBackFrame(kScreenWidth, kScreenHeight), error);
            if (written)
                std::puts(path.c_str());
            else
                std::fprintf(stderr, "show-render: %s\n", error.c_str());
            return written;
        },
        *wanted.rbegin());
    if (!written || !ended)
        return 1;
    for (int tick : wanted)
        std::fprintf(stderr, "show-render: no frame at %.3f s: the show ended at %.3f s\n", TickSeconds(tick),
                     TickSeconds(show.TickCount()));
    return wanted.empty() ? 0 : 1;
}
