// The show as a user runs it: a process in a directory with its own small data/, on the test's X display or
// on one without OpenGL, ended by Escape or by the window system.

#include "ShowProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kCleanEnd = "Exited cleanly\n";

TEST(ShowProcess, MissingMusicStopsStartUp) {
    FixtureDir fixture;
    ShowProcess show;
    EXPECT_EQ(show.Wait(), 1);
    EXPECT_EQ(show.Output(), "Unable to load music\n") << "nothing else, and no video mode before it";
}

// Runs the show with a short piece of music, makes `request` of it once its window is up, and expects the
// orderly end: "Exited cleanly" and exit status 0.
void ExpectCleanEndAfter(bool (*request)(ShowProcess& show)) {
    FixtureDir fixture;
    PlaceMusic(fixture);
    ShowProcess show;
    EXPECT_TRUE(request(show));
    EXPECT_EQ(show.Wait(), 0);
    EXPECT_TRUE(EndsWith(show.Output(), kCleanEnd)) << show.Output();
}

TEST(ShowProcess, EscapeEndsTheShowCleanly) {
    ExpectCleanEndAfter(PressEscapeWhenShown);
}

TEST(ShowProcess, WindowSystemQuitRequestEndsTheShowCleanly) {
    ExpectCleanEndAfter(AskToCloseWhenShown);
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
    ShowProcess show({"DISPLAY=" + x.name});
    EXPECT_EQ(show.Wait(), 1);
    const std::string out = show.Output();
    const std::string prefix = "Unable to set 1024x768 video: ";
    EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
    EXPECT_GT(out.size(), prefix.size() + 1) << "the library's reason follows";
}

} // namespace
