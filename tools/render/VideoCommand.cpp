#include "ProgressBar.h"
#include "RenderCommands.h"
#include "VideoEncoder.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kVideoFps = 30;
constexpr int64_t kMicrosPerSecond = 1000000;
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

// The show presents a frame every 33 ms, the video shows one every 1/30 s: video frame j shows what was on
// the screen at j/30 s, the frame of the last tick before it, so pictures and music stay together. About one
// tick in a hundred is never seen in the video.
int RunVideo(OfflineShow& show, const RenderOptions& options) {
    if (!MusicReadable()) {
        std::puts("Unable to load music");
        return 1;
    }
    if (!show.Running()) {
        std::fprintf(stderr, "show-render: the show has no scenes to draw\n");
        return 1;
    }
    VideoEncoder encoder;
    std::string error;
    if (!encoder.Open(options.out, kMusicPath, kScreenWidth, kScreenHeight, kVideoFps, error)) {
        std::fprintf(stderr, "show-render: %s\n", error.c_str());
        return 1;
    }

    RgbImage onScreen(kScreenWidth, kScreenHeight); // black until the first tick
    int64_t frames = 0;
    bool sent = true;
    const auto sendUntil = [&](int64_t micros) {
        while (sent && frames * kMicrosPerSecond < micros * kVideoFps) {
            sent = encoder.Write(onScreen);
            ++frames;
        }
    };
    const int64_t lengthMicros = std::llround(options.lengthSeconds * kMicrosPerSecond);
    const int lastTick = static_cast<int>((lengthMicros + kTickMicros - 1) / kTickMicros);

    ProgressBar progress;
    const double barMicros = lengthMicros > 0 ? lengthMicros : kExpectedShowMicros;
    const bool ended = show.Play(
        [&](const PresentedTick& presented) {
            sendUntil(presented.tick * kTickMicros);
            onScreen = ReadBackFrame(kScreenWidth, kScreenHeight);
            const double fraction = presented.tick * kTickMicros / barMicros;
            char detail[96];
            std::snprintf(detail, sizeof detail, "scene %d/%d %s  %.1f s", presented.scene + 1,
                          show.SceneCount(), show.SceneName(presented.scene).c_str(),
                          TickSeconds(presented.tick));
            progress.Show(fraction, detail);
            return sent; // ffmpeg has gone: no use drawing on
        },
        lastTick);
    const int64_t endMicros = show.Running() ? lengthMicros : show.TickCount() * kTickMicros;
    sendUntil(endMicros);
    progress.Show(1, std::to_string(frames) + " frames sent, ffmpeg finishing");
    progress.Done();

    const bool finished = encoder.Finish();
    if (!ended)
        return 1;
    if (!sent || !finished) {
        std::fprintf(stderr, "show-render: ffmpeg did not finish %s\n", options.out.c_str());
        return 1;
    }
    std::printf("%s: %lld frames, %.3f s at %d fps\n", options.out.c_str(), static_cast<long long>(frames),
                static_cast<double>(frames) / kVideoFps, kVideoFps);
    return 0;
}
