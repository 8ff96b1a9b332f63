#include "XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const kTestScreenSize = "1024x768";

XvfbServer::XvfbServer(const std::string& size, const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    constexpr int kReadyFd = 3; // where the server writes its display number, once it is ready
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(kReadyFd), "-screen", "0", size + "x24", "-nolisten", "tcp"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until the exec: the test may have threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // The server's chatter (keymap warnings) would fill every test's output; and it keeps none of the
        // test's descriptors, as a pipe it held open (the test's output, another child's) would never end.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        dup2(fds[1], kReadyFd);
        close_range(kReadyFd + 1, ~0U, 0);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = pid > 0 ? read(fds[0], number, sizeof number - 1) : 0;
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

bool UseOwnDisplay() {
    static std::unique_ptr<XvfbServer> own;
    own = std::make_unique<XvfbServer>(kTestScreenSize);
    if (own->name.empty())
        return false;
    setenv("DISPLAY", own->name.c_str(), 1);
    return true;
}
