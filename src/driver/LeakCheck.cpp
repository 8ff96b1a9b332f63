#include "driver/LeakCheck.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

void CheckLeaksNow() {
    __lsan_do_leak_check();
}
void CheckLeaksBeforeShutdown() {
    std::atexit(CheckLeaksNow);
}
#else
void CheckLeaksNow() {}
void CheckLeaksBeforeShutdown() {}
#endif
