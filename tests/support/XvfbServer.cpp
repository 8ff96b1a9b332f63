#include "XvfbServer.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

XvfbServer::XvfbServer(const std::string& size, const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size + "x24", "-nolisten", "tcp"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ);
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1); // Xvfb writes its display number when ready
    close(fds[0]);
    if (n > 0)
        name = ":" + std::string(number, number + std::strcspn(number, "\n"));
}

XvfbServer::~XvfbServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}
