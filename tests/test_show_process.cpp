// The show as a user runs it: a process in a directory with its own small data/, on the test's X display or
// on one without OpenGL, ended by Escape or by the window system.

#include "TestPng.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A running show whose standard output goes to a file.
class ShowProcess {
public:
    explicit ShowProcess(const std::string& display = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (display.empty() || std::string(*e).rfind("DISPLAY=", 0) != 0)
                env.emplace_back(*e);
        if (!display.empty())
            env.push_back("DISPLAY=" + display);
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        char* argv[] = {const_cast<char*>(SHOW_BINARY), nullptr};
        if (posix_spawn(&pid, SHOW_BINARY, &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ShowProcess() {
        if (pid > 0 && !finished) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Running() {
        if (finished)
            return false;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            Finish(status);
        return !finished;
    }
    // Waits for the exit; a show that hangs is killed and reported as exit status -1.
    // The limit is generous: start-up decodes and uploads every picture, which takes a while on a busy
    // machine with software OpenGL.
    int Wait(std::chrono::seconds limit = 90s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (!finished) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            finished = true;
        }
        return exitStatus;
    }
    pid_t Pid() const { return pid; }
    std::string Output() const {
        std::ifstream in("stdout.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    void Finish(int status) {
        finished = true;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
    bool finished = false;
    int exitStatus = -1;
};

// A fixture directory with a short piece of music where the show looks for its own.
void PlaceMusic(const FixtureDir& fixture) {
    std::filesystem::copy_file(TEST_FIXTURES "/short.ogg", fixture.Path("data/muzon_dlya_tarvik.ogg"));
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

// The show's top-level window on the display, once it is mapped; None until then. The test binary's own GL
// window has the same size, so the window is told by its owner.
Window FindShowWindow(Display* display, pid_t showPid) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == 1024 && attributes.height == 768 &&
            WindowPid(display, children[i]) == static_cast<unsigned long>(showPid))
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
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

constexpr const char* kCleanEnd = "Exited cleanly\n";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ShowProcess, MissingMusicStopsStartUp) {
    FixtureDir fixture;
    ShowProcess show;
    EXPECT_EQ(show.Wait(), 1);
    EXPECT_EQ(show.Output(), "Unable to load music\n") << "nothing else, and no video mode before it";
}

// Runs the show with a short piece of music, makes `request` of its window once it is up, and expects the
// orderly end: "Exited cleanly" and exit status 0.
void ExpectCleanEndAfter(const std::function<void(Display*, Window)>& request) {
    FixtureDir fixture;
    PlaceMusic(fixture);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ShowProcess show;
    Window window;
    if (WaitForWindow(show, display, window)) {
        std::this_thread::sleep_for(300ms); // let the show reach its event loop
        request(display, window);
    }
    EXPECT_EQ(show.Wait(), 0);
    EXPECT_TRUE(EndsWith(show.Output(), kCleanEnd)) << show.Output();
    XCloseDisplay(display);
}

TEST(ShowProcess, EscapeEndsTheShowCleanly) {
    ExpectCleanEndAfter([](Display*, Window window) {
        // The keyboard focus is given to the show's window itself: other test binaries map same-sized GL
        // windows on this display at any moment, and one of them under the pointer would take the key.
        const std::string keys = "xdotool windowfocus " + std::to_string(window) + " key Escape";
        EXPECT_EQ(std::system(keys.c_str()), 0);
    });
}

TEST(ShowProcess, WindowSystemQuitRequestEndsTheShowCleanly) {
    ExpectCleanEndAfter([](Display* display, Window window) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    });
}

// An X server of our own without the GL extension.
class DisplayWithoutGl {
public:
    DisplayWithoutGl() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd",  fd.c_str(),  "-extension", "GLX",  "-screen",
                              "0",    "1024x768x24", "-nolisten", "tcp",        nullptr};
        posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
        close(fds[1]);
        char number[16] = {};
        const ssize_t n =
            read(fds[0], number, sizeof number - 1); // Xvfb writes its display number when ready
        close(fds[0]);
        if (n > 0)
            name = ":" + std::string(number, number + std::strcspn(number, "\n"));
    }
    ~DisplayWithoutGl() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string name;

private:
    pid_t pid = -1;
};

TEST(ShowProcess, DisplayWithoutOpenGlStopsStartUpWithTheReason) {
    DisplayWithoutGl x;
    ASSERT_FALSE(x.name.empty()) << "could not start Xvfb";
    FixtureDir fixture;
    PlaceMusic(fixture);
    ShowProcess show(x.name);
    EXPECT_EQ(show.Wait(), 1);
    const std::string out = show.Output();
    const std::string prefix = "Unable to set 1024x768 video: ";
    EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
    EXPECT_GT(out.size(), prefix.size() + 1) << "the library's reason follows";
}

} // namespace
