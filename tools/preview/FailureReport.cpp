/*
 * Turns a fatal signal into one line for the supervisor and then lets that signal end the process.
 * ReportFailures stores the show, the preview thread's id and the scene names before it installs
 * Failed, because the handler only reads what lies ready in statics. SceneCodeRuns keeps the flag
 * by which Failed chooses between a scene and kOwnCode.
 */
#include "FailureReport.h"

#include "PreviewShow.h"
#include "SupervisorLink.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

const int kHangSignal = SIGUSR2;

namespace {

constexpr int kFailureSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR2};
constexpr int kMaxScenes = 16;
constexpr int kNameSize = 48;

const PreviewShow* reported = nullptr;
pid_t previewThread = 0;
std::atomic<bool> inScenes{false};
// Plain arrays filled ahead of time, so that the handler need not ask the show for a std::string,
// which could allocate.
char sceneNames[kMaxScenes][kNameSize];

// The failure line is built in a fixed buffer with nothing but stores: safe inside a signal handler.
struct Line {
    char text[256];
    size_t size = 0;
    void Add(const char* part) {
        // One byte stays unused, so the text stops at 255 characters and whatever follows is
        // dropped. There is no terminating zero: `size` says how much to write.
        for (; *part && size + 1 < sizeof text; ++part)
            text[size++] = *part;
    }
    void Add(int number) {
        char digits[12];
        int count = 0;
        // Negated as unsigned, so that even the lowest int has a magnitude. The digits come out
        // last first: 139 is stored as 9, 3, 1 and copied from the end.
        unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
        do
            digits[count++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0 && count < 11);
        if (number < 0)
            Add("-");
        while (count > 0 && size + 1 < sizeof text)
            text[size++] = digits[--count];
    }
};

void Failed(int signal) {
    Line line;
    line.Add(Say::kFailed);
    line.Add(" ");
    line.Add(signal);
    line.Add(" ");
    line.Add(reported->Aim());
    const int scene = reported->WorkingScene();
    // The hang signal is sent from outside and may land on another thread, so the flag alone
    // decides for it. A fault belongs to a scene only when it struck on the preview's own thread.
    const bool scenes = inScenes && (signal == kHangSignal || gettid() == previewThread);
    if (!scenes) {
        line.Add(" ");
        line.Add(kOwnCode);
    } else if (scene >= 0 && scene < kMaxScenes) {
        line.Add(" scene ");
        line.Add(scene);
        line.Add(" ");
        line.Add(sceneNames[scene]);
        line.Add(" (");
        line.Add(reported->WorkingStep());
        line.Add(")");
    } else {
        line.Add(" a scene being made");
    }
    line.Add("\n");
    if (SupervisorFd() >= 0 && write(SupervisorFd(), line.text, line.size) < 0)
        line.size = 0; // nothing more can be said
    raise(signal);     // the handler is gone (SA_RESETHAND): the signal ends the process once this returns
}

} // namespace

void ReportFailures(const PreviewShow& show) {
    reported = &show;
    previewThread = gettid();
    NoteSceneNames(show);
    // A stack of its own for the main thread, so that a stack overflow is reported too.
    static std::vector<char> stack(SIGSTKSZ * 4);
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = Failed;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFailureSignals)
        sigaction(signal, &action, nullptr);
}

// The earlier value is kept so that guards nest: true for a scene, false for the HUD drawn inside
// it, then true again.
SceneCodeRuns::SceneCodeRuns(bool scenes) : before(inScenes.exchange(scenes)) {}

SceneCodeRuns::~SceneCodeRuns() {
    inScenes = before;
}

bool InSceneCode() {
    return inScenes;
}

void StopReportingFailures() {
    // The handlers go first, since Failed reads through `reported`.
    for (int signal : kFailureSignals)
        std::signal(signal, SIG_DFL);
    reported = nullptr;
    stack_t off{};
    off.ss_flags = SS_DISABLE; // its memory goes with the program's statics
    sigaltstack(&off, nullptr);
}

void NoteSceneNames(const PreviewShow& show) {
    for (int scene = 0; scene < show.SceneCount() && scene < kMaxScenes; ++scene) {
        // strncpy adds no zero when the name fills the space, hence the next line; a name is cut
        // at 47 bytes.
        std::strncpy(sceneNames[scene], show.SceneName(scene).c_str(), kNameSize - 1);
        sceneNames[scene][kNameSize - 1] = '\0';
    }
}

std::string DescribeFailure(int signal) {
    if (signal == kHangSignal)
        return "a hang (no frame for " + std::to_string(kHangSeconds) + " s)";
    const char* abbreviation = sigabbrev_np(signal);
    return (abbreviation ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(signal)) + " (" +
           strsignal(signal) + ")";
}
