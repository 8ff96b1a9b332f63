#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of the test's own (Xvfb, on a free display number) with one 24-bit screen of `size`
// ("WIDTHxHEIGHT") and `extraArgs`; stopped at destruction. `name` (":N") is empty when it could not start.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& size, const std::vector<std::string>& extraArgs = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    std::string name;

private:
    pid_t pid = -1;
};
