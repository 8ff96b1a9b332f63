#include "ShowProcess.h"

#include "driver/Show.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string VariableName(const std::string& setting) {
    return setting.substr(0, setting.find('='));
}

// The process that owns a window, as the window says (_NET_WM_PID); 0 when it does not say.
unsigned long WindowPid(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The process that started `pid` (0 when it is gone).
unsigned long ParentPid(unsigned long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t nameEnd = line.rfind(')'); // the command's name may hold spaces
    std::istringstream fields(nameEnd == std::string::npos ? "" : line.substr(nameEnd + 1));
    char state = 0;
    unsigned long parent = 0;
    fields >> state >> parent;
    return parent;
}

// The show's top-level window on the display, once it is mapped; None until then. The test binary's own GL
// window has the same size, so the window is told by its owner: the show, or its child (the preview's
// supervisor starts the preview as its child).
Window FindShowWindow(Display* display, pid_t showPid) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == kScreenWidth && attributes.height == kScreenHeight &&
            (WindowPid(display, children[i]) == static_cast<unsigned long>(showPid) ||
             ParentPid(WindowPid(display, children[i])) == static_cast<unsigned long>(showPid)))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// The show may close its window at any moment (it ends by itself after its last scene): a request about a
// window that has just gone is not a failure of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Waits up to a minute for the show's window; false if the show ended or no window came.
bool WaitForWindow(ShowProcess& show, Display* display, Window& window) {
    XSetErrorHandler(IgnoreXErrors);
    for (int i = 0; i < 3000 && show.Running(); ++i) {
        window = FindShowWindow(display, show.Pid());
        if (window != None)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits for the show's window, lets the show reach its event loop and does `act` on the window; false if the
// show ended or no window came.
template <class Act> bool WhenShown(ShowProcess& show, Act act) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window window;
    bool done = WaitForWindow(show, display, window);
    if (done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        done = act(display, window);
    }
    XCloseDisplay(display);
    return done;
}

} // namespace

ShowProcess::ShowProcess(const std::vector<std::string>& settings, const std::string& program,
                         const std::string& workingDirectory, const std::string& outputPath)
    : outputPath(outputPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<std::string> changes = {"SDL_AUDIODRIVER=dummy"};
    changes.insert(changes.end(), settings.begin(), settings.end());
    for (const std::string& change : changes) {
        env.erase(
            std::remove_if(env.begin(), env.end(),
                           [&](const std::string& e) { return VariableName(e) == VariableName(change); }),
            env.end());
        if (change.find('=') != std::string::npos)
            env.push_back(change);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ShowProcess::~ShowProcess() {
    if (pid > 0 && !finished) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool ShowProcess::Running() {
    if (finished)
        return false;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid)
        Finish(status);
    return !finished;
}

int ShowProcess::Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!finished) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        finished = true;
    }
    return exitStatus;
}

std::string ShowProcess::Output() const {
    std::ifstream in(outputPath);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ShowProcess::Finish(int status) {
    finished = true;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PlaceMusic(const FixtureDir& fixture) {
    std::filesystem::copy_file(TEST_FIXTURES "/short.ogg", fixture.Path(kMusicPath));
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int Shell(const std::string& command, std::string* out) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    const int status = pclose(pipe);
    if (out)
        *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PressEscapeWhenShown(ShowProcess& show) {
    return PressKeysWhenShown(show, "Escape");
}

bool PressKeysWhenShown(ShowProcess& show, const std::string& keys) {
    return WhenShown(show, [&](Display*, Window window) {
        // The keyboard focus is given to the show's window itself: the test's own window (its GL context)
        // lies under the pointer too, and would take the key.
        const std::string command = "xdotool windowfocus " + std::to_string(window) + " key " + keys;
        return std::system(command.c_str()) == 0;
    });
}

bool GrabWindowWhenShown(ShowProcess& show, std::vector<uint8_t>& rgb) {
    return WhenShown(show, [&](Display* display, Window window) {
        XImage* image = XGetImage(display, window, 0, 0, kScreenWidth, kScreenHeight, AllPlanes, ZPixmap);
        if (!image)
            return false;
        rgb.clear();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                rgb.insert(rgb.end(), {static_cast<uint8_t>((pixel & image->red_mask) >> 16),
                                       static_cast<uint8_t>((pixel & image->green_mask) >> 8),
                                       static_cast<uint8_t>(pixel & image->blue_mask)});
            }
        XDestroyImage(image);
        return true;
    });
}

bool AskToCloseWhenShown(ShowProcess& show) {
    return WhenShown(show, [](Display* display, Window window) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
        return true;
    });
}
