#pragma once

// Support for the leak checker of the sanitizer builds; does nothing in a normal build.
//
// The leak check runs at exit, after the multimedia library has shut down and unloaded the GL driver and the
// libraries it opened. What they keep for the process's life would then be reported from an unknown module,
// which no suppression can name; pinned in memory, their allocations keep their names (and stay reachable).
void KeepGlDriverLoaded(); // call once the OpenGL video mode is set
