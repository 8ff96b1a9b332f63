#include "VideoEncoder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kCrf = "18"; // visually lossless for flat sprite art
constexpr const char* kPreset = "fast";
constexpr const char* kAudioBitrate = "192k";

} // namespace

VideoEncoder::~VideoEncoder() {
    Finish();
}

bool VideoEncoder::Open(const std::string& outPath, const std::string& musicPath, const VideoFormat& format,
                        std::string& error) {
    // A vanished ffmpeg must come back as a failed write, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string size = std::to_string(format.width) + "x" + std::to_string(format.height);
    std::vector<std::string> args = {
        // -nostdin only stops ffmpeg reading keys; it still takes its frames from pipe:0
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        // the frames on our pipe, then the music
        "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size, "-framerate", format.frameRate, "-i",
        "pipe:0", "-i", musicPath, "-map", "0:v:0", "-map", "1:a:0",
        // H.264 that every player takes; the music padded with silence, then cut at the video's end
        "-c:v", "libx264", "-preset", kPreset, "-crf", kCrf, "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
        kAudioBitrate, "-af", "apad", "-shortest", "-movflags", "+faststart"};
    if (format.outWidth > 0) {
        // Nearest neighbour keeps the art's pixels hard-edged, where smoothing filters would blur them.
        args.insert(args.end(), {"-vf", "scale=" + std::to_string(format.outWidth) + ":" +
                                            std::to_string(format.outHeight) + ":flags=neighbor"});
    }
    args.push_back(outPath);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe(ends) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (spawned != 0) {
        close(ends[1]);
        child = -1;
        error = std::string("cannot run ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    pipe = ends[1];
    return true;
}

bool VideoEncoder::Write(const RgbImage& frame) {
    const uint8_t* data = frame.pixels.data();
    size_t left = frame.pixels.size();
    while (left > 0) {
        const ssize_t sent = ::write(pipe, data, left);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        left -= static_cast<size_t>(sent);
    }
    return true;
}

bool VideoEncoder::Finish() {
    if (pipe >= 0) {
        close(pipe);
        pipe = -1;
    }
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
