#include "SupervisorLink.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

std::atomic<int> linkFd{-1}; // written to by several threads

} // namespace

bool TakeSupervisorLink(std::string& sessionFolder, int& fd) {
    const char* value = std::getenv(kSupervisedVariable);
    if (!value)
        return false;
    std::istringstream in(value);
    in >> fd >> sessionFolder;
    unsetenv(kSupervisedVariable);
    if (!in || fd < 0)
        return false;
    fcntl(fd, F_SETFD, FD_CLOEXEC); // no build holds it: the supervisor sees the preview's end at once
    // A supervisor that was killed can neither start the preview again nor clean up after it: the preview
    // ends with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        std::exit(1);
    linkFd = fd;
    return true;
}

void SayToSupervisor(const std::string& line) {
    if (linkFd < 0)
        return;
    const std::string whole = line + "\n"; // one write: lines of the pipe's atomic size never mix
    if (write(linkFd, whole.data(), whole.size()) < 0)
        linkFd = -1; // the supervisor is gone
}

int SupervisorFd() {
    return linkFd;
}
