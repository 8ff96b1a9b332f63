#pragma once

// Leak checking for the sanitizer builds; nothing in a normal build.
//
// The leak check runs once everything of ours has been released but before the multimedia library shuts
// down: at that point the video surface, which the library keeps and never frees, is still referenced, and
// the GL driver is still loaded, so its allocations carry its name for the suppressions.

// Checks now; later checks (and the one at exit) do nothing.
void CheckLeaksNow();

// Registers the check with atexit. Call it right after registering the library shutdown, so that it runs
// just before it (exit handlers run in reverse order).
void CheckLeaksBeforeShutdown();
