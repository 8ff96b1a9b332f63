#pragma once

// Registered with atexit once the multimedia library is up: closes audio and the libraries on every exit.
void CloseLibraries();
