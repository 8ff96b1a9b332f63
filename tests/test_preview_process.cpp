// The live preview as a tool: keys from the window system, Escape ends it with status 0, and bad options are
// refused.

#include "ShowProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// The tool itself, on its own window: keys from the window system, and Escape ends it with status 0.
TEST(PreviewProcess, AScriptedSessionEndsWithEscape) {
    FixtureDir fixture;
    fs::copy(SHOW_SOURCE_DIR "/data", fixture.Path("data"), fs::copy_options::recursive);
    {
        std::ofstream launcher(fixture.Path("preview"));
        launcher << "#!/bin/sh\nexec " << SHOW_PREVIEW_BINARY << " --muted --scene 1\n";
    }
    fs::permissions(fixture.Path("preview"), fs::perms::owner_exec, fs::perm_options::add);
    ShowProcess preview({}, "./preview", fixture.Root().string(), fixture.Path("stdout.txt"));
    ASSERT_TRUE(PressKeysWhenShown(preview, "space Right period 3 l h comma Escape"));
    EXPECT_EQ(preview.Wait(std::chrono::seconds(300)), 0); // start-up and the keys on a busy machine
    EXPECT_EQ(preview.Output(), "");
}

TEST(PreviewProcess, BadOptionsAreRefused) {
    const char* bad[] = {"--at",          "--at -1",        "--at x", "--scene 10",
                         "--window 1024", "--window 10x10", "--loud", "--at 3 --scene 2"};
    for (const char* options : bad)
        EXPECT_EQ(Shell(std::string(SHOW_PREVIEW_BINARY) + " " + options + " 2>/dev/null"), 2) << options;
}
