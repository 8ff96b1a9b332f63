#include "driver/ScreenFill.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

constexpr const char* kScaleMethod = "SDL12COMPAT_SCALE_METHOD";
constexpr const char* kNearest = "nearest";

// Set by NoteXError while the window manager's marks are read.
bool xErrorSeen = false;

int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// The window that `window`'s check property names, or None.
Window CheckWindowOf(Display* display, Window window, Atom check) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32)
        named = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return named;
}

// A window manager that follows the desktop conventions names its check window on the root window, and the
// check window names itself. One that crashed leaves the root naming a destroyed window, whose reading
// raises an X error; Xlib's default handler would end the show, so any error here means no window manager.
bool WindowManagerRuns(Display* display) {
    XSync(display, False); // earlier requests' errors go to the handler they were meant for
    xErrorSeen = false;
    const XErrorHandler previous = XSetErrorHandler(NoteXError);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window wm = CheckWindowOf(display, DefaultRootWindow(display), check);
    const bool named = wm != None && CheckWindowOf(display, wm, check) == wm;
    XSync(display, False);
    XSetErrorHandler(previous);
    return named && !xErrorSeen;
}

} // namespace

void ChooseScreenScaling() {
    setenv(kScaleMethod, kNearest, 0);
}

void CoverScreenWithoutWindowManager() {
    // The library scales only through a framebuffer of its own; without it the frame is drawn to the window's
    // corner, and a larger window would only move it there.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (framebuffer == 0 || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    if (!WindowManagerRuns(display)) {
        XWindowAttributes root;
        if (XGetWindowAttributes(display, DefaultRootWindow(display), &root)) {
            XMoveResizeWindow(display, info.info.x11.window, 0, 0, root.width, root.height);
            XFlush(display);
        }
    }
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}
