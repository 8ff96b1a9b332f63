#pragma once

#include <csetjmp>
#include <string>

// Once armed, a crash of the main thread (a segmentation fault, a bus error, an arithmetic or illegal
// instruction fault, an abort) or a hang (busy for more than kHangSeconds between two MarkBusy(false)) jumps
// back to `point`, which the caller has set with sigsetjmp, with the signal's number: kHangSignal for a hang.
// So new scene code that fails while it is made, started or drawn gives the preview its say before it ends.
constexpr int kHangSeconds = 10; // a reload plays the whole show through: seconds on a busy machine
extern const int kHangSignal;

void ArmCrashGuard(sigjmp_buf* point);
void MarkBusy(bool busy); // the main thread starts or ends a piece of work

// "SIGSEGV (Segmentation fault)", or "a hang (no frame for 5 s)" for kHangSignal.
std::string DescribeFailure(int signal);
