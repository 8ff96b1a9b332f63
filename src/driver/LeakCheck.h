#pragma once

// Support for the leak checker of the sanitizer builds; does nothing in a normal build.
//
// The leak check runs at exit, after the multimedia library has shut down and unloaded the GL driver. What
// the driver keeps for the process's life would then be reported from an unknown module, which no
// suppression can name; pinned in memory, its allocations keep the driver's name.
void KeepGlDriverLoaded(); // call once the OpenGL video mode is set
