#pragma once

#include "TestPng.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A running `show` whose standard output goes to `outputPath` (stdout.txt in the working directory). The
// environment is the test's own, with SDL_AUDIODRIVER=dummy, changed by `settings`: "NAME=value" sets a
// variable, "NAME" alone removes it. `program` starts the show in place of the binary just built (a packaged
// launcher that execs it), in `workingDirectory` when that is given (a relative `program` is found from
// there).
class ShowProcess {
public:
    explicit ShowProcess(const std::vector<std::string>& settings = {},
                         const std::string& program = SHOW_BINARY, const std::string& workingDirectory = "",
                         const std::string& outputPath = "stdout.txt");
    ~ShowProcess(); // a show still running is killed
    ShowProcess(const ShowProcess&) = delete;
    ShowProcess& operator=(const ShowProcess&) = delete;

    bool Running();
    // Waits for the exit; a show that hangs is killed and reported as exit status -1. The limit is generous:
    // start-up decodes and uploads every picture, which takes a while on a busy machine with software OpenGL.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(90));
    pid_t Pid() const { return pid; }
    std::string Output() const;

private:
    void Finish(int status);
    std::string outputPath;
    pid_t pid = -1;
    bool finished = false;
    int exitStatus = -1;
};

// Once the show's window is up and the show has had a moment to reach its event loop: Escape is pressed, or
// the window system asks the window to close. False when the show ended, no window came or
// the key could not be sent.
bool PressEscapeWhenShown(ShowProcess& show);
// The same with any keys, named as xdotool names them ("space Right period Escape"), pressed in order.
bool PressKeysWhenShown(ShowProcess& show, const std::string& keys);
bool AskToCloseWhenShown(ShowProcess& show);
// The 1024x768 pixels of the show's window, 8-bit RGB with the top row first, once it is shown; false when
// the show ended or no window came.
bool GrabWindowWhenShown(ShowProcess& show, std::vector<uint8_t>& rgb);

// A fixture directory with a short piece of music where the show looks for its own.
void PlaceMusic(const FixtureDir& fixture);

bool EndsWith(const std::string& text, const std::string& tail);

// Runs a shell command; its exit status, and its standard output in `out`.
int Shell(const std::string& command, std::string* out = nullptr);
