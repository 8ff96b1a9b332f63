#include "ProgressBar.h"
#include "RenderCommands.h"
#include "VideoEncoder.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
// One video frame per tick: the video runs at the tick's own rate, 1000/33 frames per second.
const std::string kVideoFrameRate = std::to_string(kMicrosPerSecond) + "/" + std::to_string(kTickMicros);
// The bar only needs a rough length before the show has run: it lasts about 2 min 47 s.
constexpr double kExpectedShowMicros = 167e6;

bool MusicReadable() {
    std::FILE* music = std::fopen(kMusicPath, "rb");
    if (!music)
        return false;
    std::fclose(music);
    return true;
}

} // namespace

// Video frame k lasts from tick k to tick k + 1 and shows what the show put on the screen with tick k: black
// for frame 0, before the first tick. Every tick is seen once, a video of n frames lasts exactly n ticks, and
// the music, which starts with the show, stays in step. A whole show of n ticks gives n frames: the tick on
// which the last scene ends presents nothing, and the show is over.
int RunVideo(OfflineShow& show, const RenderOptions& options) {
    if (!MusicReadable()) {
        std::puts("Unable to load music");
        return 1;
    }
    if (!show.Running()) {
        std::fprintf(stderr, "show-render: the show has no scenes to draw\n");
        return 1;
    }
    VideoFormat format;
    format.width = kScreenWidth;
    format.height = kScreenHeight;
    format.frameRate = kVideoFrameRate;
    format.outWidth = options.scaleWidth;
    format.outHeight = options.scaleHeight;
    VideoEncoder encoder;
    std::string error;
    if (!encoder.Open(options.out, kMusicPath, format, error)) {
        std::fprintf(stderr, "show-render: %s\n", error.c_str());
        return 1;
    }

    const int64_t lengthMicros = std::llround(options.lengthSeconds * kMicrosPerSecond);
    // Frames that start before the length asked for; 0 plays the whole show.
    const int lengthTicks = static_cast<int>((lengthMicros + kTickMicros - 1) / kTickMicros);
    int64_t frames = 1;
    bool sent = encoder.Write(RgbImage(kScreenWidth, kScreenHeight));

    ProgressBar progress;
    const double barMicros = lengthMicros > 0 ? lengthMicros : kExpectedShowMicros;
    const auto record = [&](const PresentedTick& presented) {
        if (lengthTicks > 0 && presented.tick >= lengthTicks)
            return true; // its frame would start where the video ends
        sent = encoder.Write(ReadBackFrame(kScreenWidth, kScreenHeight));
        ++frames;
        char detail[96];
        std::snprintf(detail, sizeof detail, "scene %d/%d %s  %.1f s", presented.scene + 1, show.SceneCount(),
                      show.SceneName(presented.scene).c_str(), TickSeconds(presented.tick));
        progress.Show(presented.tick * kTickMicros / barMicros, detail);
        return sent; // ffmpeg has gone: no use drawing on
    };
    const bool ended = !sent || show.Play(record, lengthTicks);
    progress.Show(1, std::to_string(frames) + " frames sent, ffmpeg finishing");
    progress.Done();

    const bool finished = encoder.Finish();
    if (!ended)
        return 1;
    if (!sent || !finished) {
        std::fprintf(stderr, "show-render: ffmpeg did not finish %s\n", options.out.c_str());
        return 1;
    }
    std::printf("%s: %lld frames, one per tick of the show's %d, %.3f s at %s fps\n", options.out.c_str(),
                static_cast<long long>(frames), show.TickCount(), TickSeconds(static_cast<int>(frames)),
                kVideoFrameRate.c_str());
    return 0;
}
