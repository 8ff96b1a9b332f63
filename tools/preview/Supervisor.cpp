#include "Supervisor.h"

#include "FailureReport.h"
#include "ResumePoint.h"
#include "SupervisorLink.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kSessionPrefix = "show-preview.";
constexpr const char* kOwnerFile = "owner";            // the supervisor's process id
constexpr const char* kResumeFile = "resume";          // ResumePoint.h
constexpr const char* kTreeLock = "show-preview.lock"; // in the build tree, held while a preview plays
constexpr int kPollMs = 200;
constexpr auto kStartLimit = std::chrono::seconds(120); // to the first frame: every picture loaded
constexpr auto kEndGrace = std::chrono::seconds(1);     // after the hang signal or a stop, before a kill
constexpr auto kEndLimit = std::chrono::seconds(120);   // from its last loop to its end, before a kill
constexpr auto kStoodStill = std::chrono::seconds(2);   // a poll this late: the supervisor itself was stopped
constexpr int kKeptModules = 2;                         // the newest good one and its fallback
constexpr int kFailedStarts = 3; // failures before a first frame, in a row, before giving up

volatile sig_atomic_t stopSignal = 0;

void AskedToStop(int signal) {
    stopSignal = signal;
}

bool OwnerGone(const fs::path& folder) {
    std::ifstream in(folder / kOwnerFile);
    pid_t owner = 0;
    return in >> owner && owner > 0 && kill(owner, 0) != 0 && errno == ESRCH;
}

// Whether `process` is stopped by a signal or held by a debugger ("T" or "t" in its status line).
bool Stopped(pid_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::string::size_type name = line.rfind(')'); // the program's name may hold spaces
    return name != std::string::npos && name + 2 < line.size() &&
           (line[name + 2] == 'T' || line[name + 2] == 't');
}

// The temporary folder, or a message that says why it cannot hold a session.
bool TemporaryFolder(fs::path& folder, std::string& error) {
    std::error_code failure;
    folder = fs::temp_directory_path(failure);
    if (failure) {
        const char* named = std::getenv("TMPDIR");
        error = "cannot use the temporary folder " + std::string(named ? named : "") +
                " (TMPDIR): " + failure.message();
        return false;
    }
    return true;
}

// The folders of sessions whose supervisor was killed: nothing else ever removes them.
void RemoveDeadSessions(const fs::path& temporary) {
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary, failure))
        if (entry.path().filename().string().rfind(kSessionPrefix, 0) == 0 && OwnerGone(entry.path()))
            fs::remove_all(entry.path(), failure);
}

// False when another preview holds the build tree's lock; the lock is this process's until it ends.
bool LockTree(const std::string& buildTree) {
    if (buildTree.empty())
        return true;
    const int lock = open((fs::path(buildTree) / kTreeLock).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    return lock < 0 || flock(lock, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// The first word of `line`, and the rest in `rest`.
std::string Word(const std::string& line, std::string& rest) {
    const size_t space = line.find(' ');
    rest = space == std::string::npos ? "" : line.substr(space + 1);
    return line.substr(0, space);
}

class Supervisor {
public:
    Supervisor(char** argv, std::string buildTree) : argv(argv), buildTree(std::move(buildTree)) {}
    ~Supervisor();
    int Run();

private:
    bool MakeSession();
    bool KeepProgram(const std::string& program); // a copy of it is the last good program
    void Start();
    void Listen(); // until the preview ends
    void Read();
    void Heard(const std::string& line);
    void Shown();
    void Quit();
    void Played(const std::string& module);
    void DropModule(const std::string& module);
    void EndBuild();
    bool Ended(int status, int& exitStatus); // false: start again
    bool FellBack(const std::string& what, int& exitStatus);
    bool CanFallBack() const { return candidate || !trying.empty() || !history.empty(); }

    char** argv;
    std::string buildTree;
    fs::path session;
    std::string builtProgram; // this program's own file, where the build puts the program built anew
    std::string goodProgram;  // the copy of the last program that reached its loop
    int programs = 0;         // copies made
    bool candidate = false;   // the program started is the one built anew, not yet good
    std::vector<std::string> history;
    std::string trying;
    ResumePoint point;
    pid_t preview = -1;
    int fd = -1;
    std::string buffered;
    bool beaten = false;   // the preview started last has shown its first frame
    bool quitting = false; // Escape: the session ends
    bool ending = false;   // it has left its loop: it only ends
    Clock::time_point lastBeat;
    bool rebuilt = false;
    int failedSignal = -1; // from the preview's failure line, -1 without one
    std::string blame;
    pid_t buildGroup = 0;
    int failedStarts = 0;
};

Supervisor::~Supervisor() {
    if (!session.empty()) {
        std::error_code failure;
        fs::remove_all(session, failure);
    }
}

bool Supervisor::MakeSession() {
    fs::path temporary;
    std::string error;
    if (!TemporaryFolder(temporary, error)) {
        std::printf("show-preview: %s\n", error.c_str());
        return false;
    }
    RemoveDeadSessions(temporary);
    std::string folder = (temporary / (std::string(kSessionPrefix) + "XXXXXX")).string();
    if (!mkdtemp(folder.data())) {
        std::printf("show-preview: cannot make a session folder in %s: %m\n", temporary.c_str());
        return false;
    }
    session = folder;
    std::ofstream(session / kOwnerFile) << getpid() << '\n';
    struct statvfs mount {};
    if (statvfs(folder.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC)) {
        std::printf("show-preview: the temporary folder %s lets no program run (mounted noexec), and the "
                    "preview runs its builds from there: name another in TMPDIR\n",
                    temporary.c_str());
        return false;
    }
    return true;
}

bool Supervisor::KeepProgram(const std::string& program) {
    const fs::path copy = session / ("show-preview-" + std::to_string(++programs));
    std::error_code failure;
    fs::copy_file(program, copy, failure);
    if (failure)
        return false;
    if (!goodProgram.empty() && goodProgram != builtProgram)
        fs::remove(goodProgram, failure);
    goodProgram = copy.string();
    return true;
}

void Supervisor::Start() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::printf("show-preview: cannot make a pipe: %m\n");
        return;
    }
    const std::string program = candidate ? builtProgram : goodProgram;
    std::fflush(stdout);
    preview = fork();
    if (preview == 0) {
        const int writeEnd = dup(ends[1]); // without close-on-exec: the preview's end
        setenv(kSupervisedVariable, (std::to_string(writeEnd) + " " + session.string()).c_str(), 1);
        execv(program.c_str(), argv);
        std::printf("show-preview: cannot start %s: %m\n", program.c_str());
        std::fflush(stdout);
        _exit(127);
    }
    close(ends[1]);
    fd = ends[0];
    buffered.clear();
    beaten = rebuilt = ending = false;
    failedSignal = -1;
    blame.clear();
    trying.clear();
    lastBeat = Clock::now();
}

void Supervisor::Listen() {
    bool hangSignalled = false, stopForwarded = false;
    Clock::time_point signalledAt, polled = Clock::now();
    while (fd >= 0) {
        if (stopSignal && !stopForwarded) {
            kill(preview, SIGTERM); // the preview ends as on a request to close its window
            stopForwarded = true;
            signalledAt = Clock::now();
        }
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, kPollMs) > 0)
            Read();
        // Time that the session stood still, stopped from the terminal or held in a debugger, is no hang.
        if (Clock::now() - polled > kStoodStill || Stopped(preview))
            lastBeat = Clock::now();
        polled = Clock::now();
        const auto quiet = Clock::now() - lastBeat;
        const bool hung = beaten ? quiet > std::chrono::seconds(kHangSeconds) : quiet > kStartLimit;
        if (ending) {
            if (quiet > kEndLimit)
                kill(preview, SIGKILL);
        } else if (hung && !hangSignalled && !stopForwarded && !CanFallBack()) {
            // Nothing to go back to: the maker may wait for it or end the session with Escape.
            std::printf("show-preview: no frame for %d s, and no earlier code to go back to: waiting\n",
                        kHangSeconds);
            lastBeat = Clock::now();
        } else if (hung && !hangSignalled && !stopForwarded) {
            kill(preview, kHangSignal); // it says where it hung, and ends
            hangSignalled = true;
            signalledAt = Clock::now();
        } else if ((hangSignalled || stopForwarded) && Clock::now() - signalledAt > kEndGrace) {
            kill(preview, SIGKILL);
            EndBuild();
        }
    }
}

void Supervisor::Read() {
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) { // the preview and whatever inherited its end are gone
        close(fd);
        fd = -1;
        return;
    }
    buffered.append(chunk, static_cast<size_t>(got));
    for (size_t end; (end = buffered.find('\n')) != std::string::npos;) {
        const std::string line = buffered.substr(0, end);
        buffered.erase(0, end + 1);
        Heard(line);
    }
}

void Supervisor::Heard(const std::string& line) {
    std::string rest;
    const std::string word = Word(line, rest);
    if (word == Say::kAt) {
        std::string error;
        if (!ReadPosition(rest, point, error))
            std::printf("show-preview: %s\n", error.c_str());
        lastBeat = Clock::now();
    } else if (word == Say::kAlive) {
        lastBeat = Clock::now();
    } else if (word == Say::kShown) {
        Shown();
    } else if (word == Say::kQuit) {
        Quit();
    } else if (word == Say::kTrying) {
        trying = rest;
    } else if (word == Say::kPlaying) {
        Played(rest);
    } else if (word == Say::kBuild) {
        buildGroup = std::atoi(rest.c_str());
    } else if (word == Say::kRebuilt) {
        rebuilt = true;
    } else if (word == Say::kEnding) {
        ending = true;
        lastBeat = Clock::now();
    } else if (word == Say::kFailed) {
        std::istringstream in(rest);
        int tick = 0;
        in >> failedSignal >> tick;
        std::getline(in >> std::ws, blame);
        if (tick > 0)
            point.tick = tick;
    }
}

void Supervisor::Shown() {
    beaten = true;
    lastBeat = Clock::now();
    failedStarts = 0;
    point.notice.clear(); // shown by now
    if (!candidate)
        return;
    // The program built anew runs: it is the good one now, with its own scenes; the modules were built
    // for the one before.
    candidate = false;
    if (!KeepProgram(builtProgram))
        goodProgram = builtProgram;
    for (const std::string& module : history)
        DropModule(module);
    history.clear();
    point.module.clear();
}

void Supervisor::Played(const std::string& module) {
    trying.clear();
    history.push_back(module);
    point.module = module;
    if (history.size() > kKeptModules)
        DropModule(history[history.size() - kKeptModules - 1]);
}

void Supervisor::DropModule(const std::string& module) {
    std::error_code failure;
    if (!module.empty() && fs::path(module).parent_path() == session)
        fs::remove(module, failure); // loaded where it plays, the file goes once the preview is gone
}

// Escape, heard while the preview may be held in scene code: it ends now, its build with it.
void Supervisor::Quit() {
    quitting = true;
    kill(preview, SIGKILL);
    EndBuild();
}

void Supervisor::EndBuild() {
    if (buildGroup > 0)
        kill(-buildGroup, SIGTERM); // make removes what it was making, which a kill would leave half written
    buildGroup = 0;
}

bool Supervisor::Ended(int status, int& exitStatus) {
    EndBuild();
    const bool exited = WIFEXITED(status), clean = exited && WEXITSTATUS(status) == 0;
    if (quitting) {
        exitStatus = 0;
        return true;
    }
    // A failure after the preview left its loop hit no scene code that plays: it ends as it meant to.
    if (ending && !clean)
        std::printf("show-preview: the preview %s as it ended\n",
                    (exited ? "ended with status " + std::to_string(WEXITSTATUS(status))
                            : "stopped with " + DescribeFailure(WTERMSIG(status)))
                        .c_str());
    if (clean || ending) {
        if (!rebuilt) {
            exitStatus = stopSignal ? 128 + stopSignal : clean ? 0 : 1;
            return true;
        }
        std::printf("show-preview: starting the preview built anew\n");
        candidate = true;
        point.module.clear(); // the program built anew holds the scenes as they are now
        point.programBehind = false;
        return false;
    }
    if (stopSignal) {
        exitStatus = 128 + stopSignal;
        return true;
    }
    const int signal = failedSignal >= 0 ? failedSignal : exited ? -1 : WTERMSIG(status);
    std::string what = signal > 0    ? "stopped with " + DescribeFailure(signal)
                       : signal == 0 ? "failed its Init"
                                     : "ended with status " + std::to_string(WEXITSTATUS(status));
    if (!blame.empty())
        what += " in " + blame;
    return FellBack(what, exitStatus);
}

// After a failure: the last good program and scene code, at the same place; false to start again.
bool Supervisor::FellBack(const std::string& what, int& exitStatus) {
    if (!beaten && ++failedStarts >= kFailedStarts) {
        std::printf("show-preview: the preview %s, %d times at its start: giving up\n", what.c_str(),
                    failedStarts);
        exitStatus = 1;
        return true;
    }
    if (candidate && !beaten) {
        candidate = false;
        point.programBehind = true;
        point.notice = "the preview built anew " + what + ": back on the last good program";
    } else if (blame == kOwnCode) { // no scene code to blame: the same code again
        point.notice = "the preview " + what + ": on again";
        std::printf("show-preview: %s\n", point.notice.c_str());
        return false;
    } else if (!trying.empty()) {
        DropModule(trying);
        point.notice = "the new scene code " + what + ": back on the last good code";
    } else if (!history.empty()) {
        DropModule(history.back());
        history.pop_back();
        point.notice = "the new scene code " + what + ": back on the last good code";
    } else {
        std::printf("show-preview: the preview's own code %s\n", what.c_str());
        exitStatus = 1;
        return true;
    }
    point.module = history.empty() ? "" : history.back();
    std::printf("show-preview: %s\n", point.notice.c_str());
    return false;
}

int Supervisor::Run() {
    if (!LockTree(buildTree)) {
        std::printf("show-preview: another preview plays from the build tree %s: one at a time\n",
                    buildTree.c_str());
        return 2;
    }
    if (!MakeSession())
        return 1;
    std::error_code failure;
    builtProgram = fs::read_symlink("/proc/self/exe", failure).string();
    if (failure || !KeepProgram(builtProgram)) {
        std::printf("show-preview: cannot keep a copy of %s\n", builtProgram.c_str());
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = AskedToStop; // no SA_RESTART: the wait for the preview's lines wakes
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr); // the terminal closed
    std::signal(SIGPIPE, SIG_IGN);
    for (bool first = true;; first = false) {
        if (!first && !WriteResumePoint((session / kResumeFile).string(), point)) {
            std::printf("show-preview: cannot write the resume point in %s\n", session.c_str());
            return 1;
        }
        Start();
        if (preview < 0)
            return 1;
        Listen();
        int status = 0;
        while (waitpid(preview, &status, 0) < 0 && errno == EINTR) {
        }
        int exitStatus = 0;
        if (Ended(status, exitStatus))
            return exitStatus;
    }
}

} // namespace

int Supervise(char** argv, const std::string& buildTree) {
    return Supervisor(argv, buildTree).Run();
}
