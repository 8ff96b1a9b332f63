// The show as a user runs it: a process in a directory with its own small data/, on the test's X display or
// on one without OpenGL, ended by Escape or by the window system.

#include "ShowProcess.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(ShowProcess, DisplayWithoutOpenGlStopsStartUpWithTheReason) {
    XvfbServer x("1024x768", {"-extension", "GLX"}); // no OpenGL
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
