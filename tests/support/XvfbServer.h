#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of the test's own (Xvfb, on a free display number) with one 24-bit screen of `size`
// ("WIDTHxHEIGHT") and `extraArgs`; stopped at destruction, and by the kernel should the thread that started
// it die first (a test killed at its time limit leaves no server behind). `name` (":N") is empty when it
// could not start.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& size, const std::vector<std::string>& extraArgs = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    std::string name;

private:
    // Waits for the server just started to serve `display`, and names it; false if it stopped or never came.
    bool Started(int display);

    pid_t pid = -1;
};

// The size of the screen that the tests' own X servers have: the show's design size.
extern const char* const kTestScreenSize;

// Starts an X server of this process's own and points DISPLAY at it, so that the windows this process and
// the programs it starts map, the pixels they grab and the keys they send meet no other test's; the server
// stops when the process ends. False (with DISPLAY unchanged) when it could not start.
bool UseOwnDisplay();
