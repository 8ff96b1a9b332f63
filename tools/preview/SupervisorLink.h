#pragma once

#include <string>

// The line between the preview and the supervisor that started it (Supervisor.h): the preview says, one line
// at a time on a pipe, where it stands (its heartbeat), which scene code it tries and plays, which build it
// runs, that its program was built anew, how it failed, and that its maker pressed Escape. Nothing else
// passes between them but the resume point's file.
namespace Say {
constexpr const char* kAt = "at";           // at POSITION (ResumePoint.h): also a heartbeat
constexpr const char* kAlive = "alive";     // a heartbeat while no scene code runs
constexpr const char* kShown = "shown";     // the first frame is on the screen
constexpr const char* kTrying = "trying";   // trying MODULE: new scene code, swapped in now
constexpr const char* kPlaying = "playing"; // playing MODULE: it drew its first frame
constexpr const char* kBuild = "build";     // build GROUP: the process group of the build that runs
constexpr const char* kRebuilt = "rebuilt"; // the program was built anew: start it in my place
constexpr const char* kFailed = "failed";   // failed SIGNAL TICK BLAME (signal 0: an Init failed)
constexpr const char* kQuit = "quit";       // Escape: end the session now
constexpr const char* kEnding = "ending";   // it left its loop: no more heartbeats, only its end
} // namespace Say

// The variable that marks a preview started by the supervisor: "FD SESSIONFOLDER", the pipe's end to write
// to and the session's folder.
constexpr const char* kSupervisedVariable = "SHOW_PREVIEW_SUPERVISED";

// The session's folder and the pipe's end, taken out of the environment (so that no build inherits them);
// false when the preview was not started by a supervisor.
bool TakeSupervisorLink(std::string& sessionFolder, int& fd);
// One line to the supervisor ("at 120 1 0 1 1024x768"); nothing when there is none.
void SayToSupervisor(const std::string& line);
int SupervisorFd(); // -1 when there is none; safe in a signal handler
