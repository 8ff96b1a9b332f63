#include "EscapeWatch.h"

#include "SupervisorLink.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

EscapeWatch::EscapeWatch() {
    SDL_SysWMinfo window;
    SDL_VERSION(&window.version);
    if (SDL_GetWMInfo(&window) <= 0 || window.subsystem != SDL_SYSWM_X11)
        return;
    display = XOpenDisplay(DisplayString(window.info.x11.display));
    stopping = eventfd(0, EFD_CLOEXEC);
    if (!display || stopping < 0)
        return;
    // Keys go to the window that has the focus, or to the one inside it under the pointer: both are
    // watched, where the library has two. Several clients may listen for a window's keys; the library's
    // connection hears them as before.
    for (Window watched : {window.info.x11.window, window.info.x11.wmwindow})
        if (watched != None)
            XSelectInput(display, watched, KeyPressMask);
    XFlush(display);
    thread = std::thread([this] { Run(); });
}

EscapeWatch::~EscapeWatch() {
    if (thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopping, &one, sizeof one);
        thread.join();
    }
    if (display)
        XCloseDisplay(display);
    if (stopping >= 0)
        close(stopping);
}

void EscapeWatch::Run() {
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {stopping, POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                SayToSupervisor(Say::kQuit);
        }
        if (poll(waits, 2, -1) < 0 || waits[1].revents)
            return;
    }
}
