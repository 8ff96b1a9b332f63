#pragma once

#include "RgbImage.h"

#include <string>
#include <sys/types.h>

// What goes into the encoder and what comes out of it.
struct VideoFormat {
    int width = 0;         // of the frames sent, in pixels
    int height = 0;        // of the frames sent, in pixels
    std::string frameRate; // frames per second, as ffmpeg reads it: "30", or a fraction such as "1000/33"
    int outWidth = 0;      // the video's size: the frames scaled pixel for pixel (nearest neighbour) to it;
    int outHeight = 0;     // 0 keeps the frames' own size
};

// ffmpeg run as a child process, fed raw RGB frames through a pipe; it encodes them as H.264 and muxes in
// the music, cut or padded with silence to the video's length.
class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder(); // a running encoder is finished
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts ffmpeg. False, with the reason in `error`, when it cannot be started.
    bool Open(const std::string& outPath, const std::string& musicPath, const VideoFormat& format,
              std::string& error);
    // Sends one frame; false once ffmpeg has gone (it says why on stderr).
    bool Write(const RgbImage& frame);
    // Closes the pipe and waits; true when ffmpeg finished the file.
    bool Finish();

private:
    pid_t child = -1;
    int pipe = -1;
};
