// Preloaded into a program (LD_PRELOAD), this holds up its end by SHOW_TEST_EXIT_DELAY seconds, once its own
// exit handlers have run: the end of a program that gets a sliver of a core on a busy machine.

#include <cstdlib>
#include <unistd.h>

namespace {

struct SlowExit {
    ~SlowExit() {
        if (const char* seconds = std::getenv("SHOW_TEST_EXIT_DELAY"))
            sleep(static_cast<unsigned>(std::atoi(seconds)));
    }
} slowExit;

} // namespace
