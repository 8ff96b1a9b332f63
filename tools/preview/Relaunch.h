#pragma once

#include <string>
#include <vector>

// Where the preview stood and how it played, carried in its environment to the same program started anew
// (built again, or back on the last good scene code after new code failed).
struct ResumePoint {
    int tick = 1;
    bool paused = false;
    bool looping = false;
    bool hudShown = true;
    int windowWidth = 1024;
    int windowHeight = 768;
    std::vector<std::string> modules; // the scenes' modules that played, oldest first; the last plays again
    std::string notice;               // shown over the frame and said on the terminal
};

// Notes the program's file and arguments at start, before anything can rebuild the program.
void NoteProgram(char** argv);
// Starts the program noted anew, over this process, at `point`; returns only when it cannot.
void Relaunch(const ResumePoint& point);
// The point that the run before this one left, taken out of the environment; false when this run is the
// first.
bool TakeResumePoint(ResumePoint& point);

// A folder of this preview's own for the modules it loads, kept across its starts anew and removed at its
// end (RemoveSessionFolder).
std::string SessionFolder();
void RemoveSessionFolder();
