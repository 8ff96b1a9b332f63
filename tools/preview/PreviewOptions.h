#pragma once

#include <string>

constexpr int kMinWindowSide = 64; // the smallest window side that --window takes

// How show-preview starts, as read from its command line.
struct PreviewOptions {
    double atSeconds = -1;  // --at: the frame nearest this show time; below 0 when not given
    int scene = -1;         // --scene: the first frame of this scene; -1 when not given
    bool paused = false;    // --paused
    bool muted = false;     // --muted: no audio at all
    int windowWidth = 1024; // --window WxH: the window's size; the frame keeps its 4:3 shape in it
    int windowHeight = 768;
};

// Reads argv into `options`. On a bad command line returns false with the reason in `error`.
bool ParsePreviewOptions(int argc, const char* const* argv, PreviewOptions& options, std::string& error);

extern const char* const kPreviewUsage;
