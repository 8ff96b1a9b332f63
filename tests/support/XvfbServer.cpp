#include "XvfbServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

const char* const kTestScreenSize = "1024x768";

namespace {

// The tests' servers take display numbers from here up, clear of the numbers that `xvfb-run -a` tries first.
constexpr int kFirstDisplay = 1000;
constexpr int kDisplays = 1000;
constexpr auto kStartLimit = std::chrono::seconds(30); // a server starting on a loaded machine
constexpr auto kPoll = std::chrono::milliseconds(5);

std::string Socket(int display) {
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

// Display `display` held for one test's server: an exclusive lock on a file of the tests' own, which the
// server inherits (the test lets go of its own copy once the server is started), so that it is let go only
// when the server is gone. Xvfb's own lock file
// does not serve: a server that is stopping removes it before its socket, and would take away the socket of
// the next server on that number. -1 when another test holds the number.
int HoldDisplay(int display) {
    const std::string path = "/tmp/.show-test-display-" + std::to_string(display) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server `pid` serves `display`: its socket takes connections and Xvfb's lock file names that
// process (on a number that a server not of the tests holds, ours stops and another one answers).
bool Serves(int display, pid_t pid) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    Socket(display).copy(address.sun_path, sizeof address.sun_path - 1);
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    pid_t owner = 0;
    std::ifstream("/tmp/.X" + std::to_string(display) + "-lock") >> owner;
    return answers && owner == pid;
}

} // namespace

XvfbServer::XvfbServer(const std::string& size, const std::vector<std::string>& extraArgs) {
    for (int display = kFirstDisplay; display < kFirstDisplay + kDisplays && name.empty(); ++display) {
        const int held = HoldDisplay(display);
        if (held < 0)
            continue;
        std::vector<std::string> args = {
            "Xvfb", ":" + std::to_string(display), "-screen", "0", size + "x24", "-nolisten", "tcp"};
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
            // The server's chatter (keymap warnings) would fill every test's output; and it keeps none of
            // the test's descriptors but the display's hold, as a pipe it held open (the test's output,
            // another child's) would never end.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            dup2(held, STDERR_FILENO + 1);
            close_range(STDERR_FILENO + 2, ~0U, 0);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(held);
        if (pid > 0 && !Started(display))
            pid = -1;
    }
}

bool XvfbServer::Started(int display) {
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < limit) {
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return false; // the number is another server's
        if (Serves(display, pid)) {
            name = ":" + std::to_string(display);
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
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
