/*
 * Writes chosen frames of the show as PNG files and prints each path. WantedTicks turns the
 * options into a set of ticks; RunFrames then either seeks to each one or plays the show up to the
 * last, and both ways save through WriteFrame. The result is 0 only when every wanted frame was
 * written.
 */
#include "RenderCommands.h"
#include "RgbImage.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Being a set, it drops duplicates and sorts the ticks, which both ways of rendering rely on.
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

// Writes the frame in the back buffer as the file of `presented`; false, with a message, when it cannot.
bool WriteFrame(OfflineShow& show, const PresentedTick& presented, const std::string& out) {
    const std::string path = (std::filesystem::path(out) / FrameFileName(show, presented)).string();
    std::string error;
    if (!WritePng(path, ReadBackFrame(kScreenWidth, kScreenHeight), error)) {
        std::fprintf(stderr, "show-render: %s\n", error.c_str());
        return false;
    }
    // Paths go to standard output and messages to standard error, so a script can read the list of
    // files.
    std::puts(path.c_str());
    return true;
}

// Each wanted tick reached by a seek, which draws only that tick's frame: the same pixels as played.
int WriteSoughtFrames(OfflineShow& show, const std::set<int>& wanted, const std::string& out) {
    for (int tick : wanted) {
        if (!show.Seek().SeekTo(tick)) {
            std::fprintf(stderr, "show-render: no frame at %.3f s: the show ended at %.3f s\n",
                         TickSeconds(tick), TickSeconds(show.TickCount()));
            // The ticks ascend, so those after this one are not tried.
            return 1;
        }
        if (!WriteFrame(show, {tick, show.Seek().FrameScene()}, out))
            return 1;
    }
    return 0;
}

} // namespace

int RunFrames(OfflineShow& show, const RenderOptions& options) {
    std::set<int> wanted = WantedTicks(options);
    if (options.seek)
        return WriteSoughtFrames(show, wanted, options.out);
    bool written = true;
    const bool ended = show.Play(
        [&](const PresentedTick& presented) {
            // Erasing also ticks the frame off, so what is left in the set after playing was never
            // presented.
            if (wanted.erase(presented.tick) == 0)
                return true;
            written = WriteFrame(show, presented, options.out);
            return written;
        },
        *wanted.rbegin());
    // A failed write has already printed its own message.
    if (!written || !ended)
        return 1;
    for (int tick : wanted)
        std::fprintf(stderr, "show-render: no frame at %.3f s: the show ended at %.3f s\n", TickSeconds(tick),
                     TickSeconds(show.TickCount()));
    return wanted.empty() ? 0 : 1;
}
