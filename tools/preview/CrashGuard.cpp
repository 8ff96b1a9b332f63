/*
 * Turns a crash or a hang of the main thread into a jump back to a point its caller set. One
 * handler serves both: crash signals come from the fault itself, while a detached thread compares
 * busySince with the clock and sends kHangSignal. The thread that arms the guard first counts as
 * the main one.
 */
#include "CrashGuard.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <vector>

const int kHangSignal = SIGUSR2;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR2};
constexpr auto kWatchInterval = std::chrono::milliseconds(200);

sigjmp_buf* returnPoint = nullptr;
pthread_t mainThread;
std::atomic<int64_t> busySince{0}; // steady clock nanoseconds; 0 while idle

void Caught(int signal) {
    // A signal's number is never 0, so sigsetjmp's caller can tell this return from the first.
    siglongjmp(*returnPoint, signal);
}

// Watches the main thread for work that never ends, and interrupts it once.
void WatchForHangs() {
    for (;;) {
        std::this_thread::sleep_for(kWatchInterval);
        int64_t since = busySince.load();
        const auto busy = Clock::now() - Clock::time_point(Clock::duration(since));
        // The exchange fails if MarkBusy changed the time since it was read, so newer work is not
        // blamed; its 0 keeps the same work from being interrupted twice.
        if (since != 0 && busy > std::chrono::seconds(kHangSeconds) &&
            busySince.compare_exchange_strong(since, 0))
            pthread_kill(mainThread, kHangSignal);
    }
}

} // namespace

void ArmCrashGuard(sigjmp_buf* point) {
    // Armed already: only the jump point moves.
    if (returnPoint) {
        returnPoint = point;
        return;
    }
    returnPoint = point;
    mainThread = pthread_self();
    // A stack of its own, so that a stack overflow can be caught too.
    static std::vector<char> stack(SIGSTKSZ * 4);
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = Caught;
    // The handler leaves by a jump, so SA_NODEFER keeps its signal from staying blocked
    // afterwards.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
    std::thread(WatchForHangs).detach();
}

void MarkBusy(bool busy) {
    busySince = busy ? Clock::now().time_since_epoch().count() : 0;
}

std::string DescribeFailure(int signal) {
    if (signal == kHangSignal)
        return "a hang (no frame for " + std::to_string(kHangSeconds) + " s)";
    const char* abbreviation = sigabbrev_np(signal);
    return (abbreviation ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(signal)) + " (" +
           strsignal(signal) + ")";
}
