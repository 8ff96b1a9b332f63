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
    const char* bad[] = {"--at",
                         "--at -1",
                         "--at x",
                         "--scene 10",
                         "--window 1024",
                         "--window 10x10",
                         "--loud",
                         "--at 3 --scene 2",
                         "--at 0x1p4",
                         "--at ' 5'",
                         "--scene ' 2'",
                         "--scene +2",
                         "--window ' 800x600'"};
    for (const char* options : bad) {
        std::string out;
        EXPECT_EQ(Shell(std::string(SHOW_PREVIEW_BINARY) + " " + options + " 2>&1", &out), 2) << options;
        EXPECT_NE(out.find("usage: show-preview"), std::string::npos) << options << ": " << out;
    }
}

// `make preview` passes PAUSED and MUTED on as switches: 0 or empty is off.
TEST(PreviewProcess, MakeVariablesOfZeroAreOff) {
    struct Case {
        const char* variables;
        const char* options; // the switches on the preview's command line
    };
    const Case cases[] = {{"PAUSED=0 MUTED=0", ""},
                          {"PAUSED= MUTED=", ""},
                          {"PAUSED=1 MUTED=0", "--paused"},
                          {"PAUSED=0 MUTED=1", "--muted"},
                          {"PAUSED=yes MUTED=1", "--paused --muted"}};
    for (const Case& c : cases) {
        std::string out;
        ASSERT_EQ(Shell(std::string("env -u MAKEFLAGS -u MAKELEVEL make -s -n -C ") + SHOW_SOURCE_DIR +
                            " preview " + c.variables,
                        &out),
                  0);
        const std::string::size_type command = out.find("show-preview ");
        ASSERT_NE(command, std::string::npos) << out;
        std::string switches;
        for (const char* option : {"--paused", "--muted"})
            if (out.find(option, command) != std::string::npos)
                switches += switches.empty() ? option : std::string(" ") + option;
        EXPECT_EQ(switches, c.options) << c.variables;
    }
}
