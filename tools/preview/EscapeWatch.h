#pragma once

#include <X11/Xlib.h>

#include <thread>

// Escape, heard on a window-system connection and a thread of their own, so that it ends the session while
// the preview's own thread is held in scene code that hangs: it tells the supervisor, which ends the preview
// at once. The preview's own loop hears the key too, and ends it on its own when it is not held.
class EscapeWatch {
public:
    EscapeWatch(); // on the preview's window, once it is open; nothing where there is no such window
    ~EscapeWatch();
    EscapeWatch(const EscapeWatch&) = delete;
    EscapeWatch& operator=(const EscapeWatch&) = delete;

private:
    void Run();

    Display* display = nullptr;
    int stopping = -1; // readable once the thread is to end
    std::thread thread;
};
