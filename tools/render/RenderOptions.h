#pragma once

#include <string>
#include <vector>

// What show-render is asked to do, as read from its command line.
enum class RenderCommand { Frames, Sheet, Video, Light, Timeline, Bench, SeekBench };

struct RenderOptions {
    RenderCommand command = RenderCommand::Frames;
    std::vector<double> atSeconds; // frames --at: show times, in the order given
    bool hasRange = false;         // frames --range A..B
    double rangeFrom = 0;          // seconds
    double rangeTo = 0;            // seconds
    int everyTicks = 1;            // frames --range: every K-th tick
    double everySeconds = 5;       // sheet: one small frame per this many seconds of show time
    double lengthSeconds = 0;      // video, light: stop after this much show time; 0 plays the whole show
    int scaleWidth = 0;            // video: scaled pixel for pixel to this size; 0 keeps 1024x768
    int scaleHeight = 0;
    int cellPixels = 4; // light: the side of the square of design pixels averaged into one cell
    bool seek = false;  // frames, timeline --seek: each frame reached by a seek instead of playing every tick
                        // up to it; the spans from a walk that draws nothing
    int fromScene = 0;  // start this scene directly instead of the first
    std::string out;    // output directory (frames) or file (sheet, video, light)
};

// Reads argv into `options`. On a bad command line returns false with the reason in `error`.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

// The help text, printed with a bad command line.
extern const char* const kRenderUsage;
