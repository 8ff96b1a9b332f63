// The sanitizers' options, compiled into the programs of a sanitized build that the tests run (the tests,
// the show and the offline renderer): a report reads the same whoever starts the program, ctest, a test or a
// person, with no environment to pass on. Variables set in the environment still come after these.

#include <cstdlib>

// Undefined behaviour stops the program (the build does not recover) with the stack that led to it.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// The system libraries' own leaks are not the show's.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Every program that a test starts (the show, the tools) inherits them, unless the environment has its own.
__attribute__((constructor)) static void PassOptionsToChildren() {
    setenv("UBSAN_OPTIONS", __ubsan_default_options(), 0);
    setenv("LSAN_OPTIONS", __lsan_default_options(), 0);
}
