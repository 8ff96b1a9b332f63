#pragma once

#include <string>

class PreviewShow;

// A crash on any thread (a segmentation fault, a bus error, an arithmetic or illegal instruction fault, an
// abort), or the supervisor's hang signal, is told to the supervisor as one line, "failed SIGNAL TICK BLAME"
// (the tick being made, and the scene whose code ran on the preview's thread, or kOwnCode when the failure
// came on another thread or outside scene code), and the process then ends of the signal as it would have:
// nothing jumps and nothing allocates, so a failure inside the allocator or with a lock held ends it all the
// same.
constexpr int kHangSeconds = 10; // a swap plays the whole show through: seconds on a busy machine
extern const int kHangSignal;    // what the supervisor sends a preview that gave no heartbeat for that long

constexpr const char* kOwnCode = "the preview's own code";

void ReportFailures(const PreviewShow& show);

// While one lives, the preview's thread runs scene code (`scenes`: the scenes made, started and drawn, with
// the show's stepping around them) or, inside that, its own again (the frame shown with the HUD over it).
class SceneCodeRuns {
public:
    explicit SceneCodeRuns(bool scenes = true);
    ~SceneCodeRuns();
    SceneCodeRuns(const SceneCodeRuns&) = delete;
    SceneCodeRuns& operator=(const SceneCodeRuns&) = delete;

private:
    bool before;
};
bool InSceneCode();
// From the end of the preview's loop on: the show is being taken down, and a failure ends the process as the
// signal would without a handler.
void StopReportingFailures();
// The scenes' names as the failure line gives them, noted anew after every (re)start of the scenes.
void NoteSceneNames(const PreviewShow& show);

// "SIGSEGV (Segmentation fault)", or "a hang (no frame for 10 s)" for kHangSignal.
std::string DescribeFailure(int signal);
