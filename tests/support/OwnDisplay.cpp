// own-display COMMAND [ARG...]: runs the command on an X server of its own, for the tests that are not test
// binaries of ours (the renderer's walks, the packages' screenshots), so that they too meet no other test's
// windows; exits with the command's status.
#include "XvfbServer.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: own-display COMMAND [ARG...]\n");
        return 2;
    }
    if (!UseOwnDisplay()) {
        std::fprintf(stderr, "own-display: could not start Xvfb\n");
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
