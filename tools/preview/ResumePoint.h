#pragma once

#include <string>

// Where the preview stood and how it played, handed by the supervisor to the preview that it starts anew
// (built again, or back on the last good code after new code failed), in a file of the session.
struct ResumePoint {
    int tick = 1;
    bool paused = false;
    bool looping = false;
    bool hudShown = true;
    int windowWidth = 1024;
    int windowHeight = 768;
    std::string module; // the scenes' module that plays, empty for the program's own scenes
    std::string notice; // shown over the frame and said on the terminal
    // The program built last failed and an older one plays: the next save builds the program, not only the
    // scenes.
    bool programBehind = false;
};

// "TICK PAUSED LOOPING HUD WxH", the flags 0 or 1: the position that the preview reports as it plays.
std::string PositionLine(const ResumePoint& point);
// Reads a position line into `point`, checked as the options are: false with the reason in `error`.
bool ReadPosition(const std::string& line, ResumePoint& point, std::string& error);

// The whole point as a file: the position line, the module, the notice, whether the program is behind.
bool WriteResumePoint(const std::string& path, const ResumePoint& point);
bool ReadResumePoint(const std::string& path, ResumePoint& point, std::string& error);
