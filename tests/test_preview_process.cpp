// The live preview as a tool: keys from the window system, Escape ends it with status 0, bad options are
// refused, and scene code saved while it runs shows at the same tick.

#include "GlErrors.h"
#include "RgbImage.h"
#include "ShowProcess.h"

#include "driver/Show.h"
#include "driver/ShowTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// The tool itself, on its own window: keys from the window system, and Escape ends it with status 0 and
// removes its session's folder, and nothing else: not a folder that an older preview's variable names, and a
// resume point left in the environment is no part of it. A second preview on the same build tree is refused.
TEST(PreviewProcess, AScriptedSessionEndsWithEscape) {
    FixtureDir fixture;
    fs::copy(SHOW_SOURCE_DIR "/data", fixture.Path("data"), fs::copy_options::recursive);
    {
        std::ofstream launcher(fixture.Path("preview"));
        launcher << "#!/bin/sh\nexec " << SHOW_PREVIEW_BINARY << " --muted --scene 1\n";
    }
    fs::permissions(fixture.Path("preview"), fs::perms::owner_exec, fs::perm_options::add);
    fs::create_directories(fixture.Path("tmp"));
    fs::create_directories(fixture.Path("notes"));
    std::ofstream(fixture.Path("notes/todo.txt")) << "keep\n";
    ShowProcess preview({"TMPDIR=" + fixture.Path("tmp"), "SHOW_PREVIEW_SESSION=" + fixture.Path("notes"),
                         "SHOW_PREVIEW_RESUME=1 1 0 1 0 768"},
                        "./preview", fixture.Root().string(), fixture.Path("stdout.txt"));
    ASSERT_TRUE(PressKeysWhenShown(preview, "space Right period 3 l h comma"));
    std::string second; // on the same build tree: it says so, and the first plays on
    EXPECT_EQ(Shell("timeout 60 " SHOW_PREVIEW_BINARY " --muted 2>&1", &second), 2);
    EXPECT_NE(second.find("another preview plays from the build tree"), std::string::npos) << second;
    ASSERT_TRUE(PressKeysWhenShown(preview, "Escape"));
    EXPECT_EQ(preview.Wait(std::chrono::seconds(300)), 0); // start-up and the keys on a busy machine
    EXPECT_EQ(preview.Output(), "");
    EXPECT_TRUE(fs::exists(fixture.Path("notes/todo.txt")));
    EXPECT_TRUE(fs::is_empty(fixture.Path("tmp")));

    // A terminal closed under the session ends it as cleanly.
    ShowProcess hungUp({"TMPDIR=" + fixture.Path("tmp")}, "./preview", fixture.Root().string(),
                       fixture.Path("stdout.txt"));
    ASSERT_TRUE(PressKeysWhenShown(hungUp, "space"));
    kill(hungUp.Pid(), SIGHUP);
    EXPECT_EQ(hungUp.Wait(std::chrono::seconds(60)), 128 + SIGHUP);
    EXPECT_TRUE(fs::is_empty(fixture.Path("tmp")));
}

// A temporary folder that cannot hold a session, or that lets no program run from it, is named with the
// reason.
TEST(PreviewProcess, AnUnusableTemporaryFolderIsNamed) {
    FixtureDir fixture;
    std::string out;
    // No build tree: the lock on this one is another test's while its preview plays.
    EXPECT_EQ(Shell("SHOW_PREVIEW_BUILD_DIR=" + fixture.Path("none") + " TMPDIR=" + fixture.Path("gone") +
                        " " SHOW_PREVIEW_BINARY " --muted 2>&1",
                    &out),
              1);
    EXPECT_NE(out.find("cannot use the temporary folder " + fixture.Path("gone")), std::string::npos) << out;
}

// A preview whose end takes longer than the hang limit, as on a machine so busy that it gets a sliver of a
// core, ends as asked: its end is no hang, and nothing fails in it. Its window is closed, so that it ends by
// itself (Escape has the supervisor end it at once).
TEST(PreviewProcess, ASlowEndIsNoHang) {
    FixtureDir fixture;
    fs::remove(fixture.Root() / "data");
    fs::create_directory_symlink(SHOW_SOURCE_DIR "/data", fixture.Root() / "data");
    {
        std::ofstream launcher(fixture.Path("preview"));
        launcher << "#!/bin/sh\nexec " << SHOW_PREVIEW_BINARY << " --muted\n";
    }
    fs::permissions(fixture.Path("preview"), fs::perms::owner_exec, fs::perm_options::add);
    // No build tree: no lock on this one, which the other tests' previews take.
    ShowProcess preview({"LD_PRELOAD=" SLOW_EXIT_MODULE, "SHOW_TEST_EXIT_DELAY=13",
                         "SHOW_PREVIEW_BUILD_DIR=" + fixture.Path("none")},
                        "./preview", fixture.Root().string(), fixture.Path("stdout.txt"));
    ASSERT_TRUE(AskToCloseWhenShown(preview));
    EXPECT_EQ(preview.Wait(std::chrono::seconds(300)), 0);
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

namespace {

// Pixels that differ from row `fromRow` down; -1 when the sizes differ.
int PixelsOff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int fromRow = 0) {
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (size_t i = static_cast<size_t>(fromRow) * kScreenWidth * 3; i + 2 < a.size(); i += 3)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return count;
}

constexpr const char* kCredits = "src/scenes/CCredits.cpp"; // scene 4
constexpr int kNoticeRows = 120; // the notice's lines over the frame's top, left out of comparisons
constexpr auto kBuildWait = std::chrono::seconds(600); // a build on a busy machine
constexpr auto kGrabWait = std::chrono::seconds(180);  // a frame drawn, or a window opened anew, on one
constexpr int kTicksIn = 60;                           // into scene 4, where its scroll has moved

// A copy of the sources whose scenes' module is built in its own build tree, and `show-preview` (the one just
// built) run from a fixture with the show's data/ on that copy, paused, muted and without its HUD, on the
// test binary's own X server, where no other test's window comes over the preview's.
class PreviewCode : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* part : {"CMakeLists.txt", "LICENSE", "README.md", "src", "tools"})
            fs::copy(fs::path(SHOW_SOURCE_DIR) / part, copy / part, fs::copy_options::recursive);
        fs::remove(fixture.Root() / "data"); // the show's own, unchanged
        fs::create_directory_symlink(SHOW_SOURCE_DIR "/data", fixture.Root() / "data");
        ASSERT_EQ(Shell("cmake -S " + copy.string() + " -B " + build.string() +
                        " -DCMAKE_BUILD_TYPE=Release -DSHOW_TOOLS=ON >/dev/null && cmake --build " +
                        build.string() + " --target " + Target() + " -j2 >/dev/null"),
                  0);
    }
    // What SetUp builds in the copy's tree.
    virtual std::string Target() const { return "show-scenes"; }

    // `show-render frames` of the copy's scenes at `tick`: the module (the one just built) plays in its
    // place, and the frame is reached by a seek, as the preview reaches it (the same pixels as a play, at a
    // fraction of the time).
    std::vector<uint8_t> Rendered(int tick) { return Rendered(tick, build / "show-scenes.so"); }
    std::vector<uint8_t> Rendered(int tick, const fs::path& module) {
        std::string listing;
        EXPECT_EQ(Shell("SHOW_SCENES_MODULE=" + module.string() +
                            " " SHOW_RENDER_BINARY " frames --seek --at " +
                            std::to_string(TickSeconds(tick)) + " --out rendered",
                        &listing),
                  0);
        RgbImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(listing.substr(0, listing.find('\n')), image, error)) << error;
        return image.pixels;
    }

    // The first tick of scene `scene` in the copy's timeline (from a walk that draws nothing).
    int FirstTick(int scene) {
        std::string timeline;
        EXPECT_EQ(Shell("SHOW_SCENES_MODULE=" + (build / "show-scenes.so").string() +
                            " " SHOW_RENDER_BINARY " timeline --seek",
                        &timeline),
                  0);
        std::istringstream rows(timeline);
        for (std::string row; std::getline(rows, row);) {
            std::istringstream fields(row);
            int index = -1, start = 0;
            std::string name;
            if (fields >> index >> name >> start && index == scene)
                return start + 1;
        }
        ADD_FAILURE() << timeline;
        return 1;
    }

    void Edit(const std::string& from, const std::string& to, const char* file = kCredits) {
        std::ifstream in(copy / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(copy / file) << text;
    }

    // A script in the fixture that starts `program` paused and muted at `tick`, its output on its terminal.
    std::string Launcher(const std::string& program, int tick) {
        {
            std::ofstream launcher(fixture.Path("preview"));
            launcher << "#!/bin/sh\nexec " << program << " --muted --paused --at " << TickSeconds(tick)
                     << " 2>&1\n";
        }
        fs::permissions(fixture.Path("preview"), fs::perms::owner_exec, fs::perm_options::add);
        return "./preview";
    }

    // Waits for the preview to say `line` on its terminal after what it said before; the output so far.
    std::string Said(ShowProcess& preview, const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + kBuildWait;
        std::string output;
        while (std::chrono::steady_clock::now() < deadline && preview.Running()) {
            output = preview.Output();
            const auto at = output.find(line, heard);
            if (at != std::string::npos) {
                heard = at + line.size();
                return output;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << "never said '" << line << "': " << output;
        return output;
    }

    // The window's pixels once they equal `wanted` below the notice's rows (a while may pass before a key's
    // frame is drawn, and a preview that starts again after a crash closes its window and opens another);
    // the last grab otherwise, once kGrabWait has passed.
    std::vector<uint8_t> GrabbedAs(ShowProcess& preview, const std::vector<uint8_t>& wanted) {
        std::vector<uint8_t> grabbed;
        const size_t from = static_cast<size_t>(kNoticeRows) * kScreenWidth * 3;
        const auto deadline = std::chrono::steady_clock::now() + kGrabWait;
        for (int attempt = 0;
             attempt < 50 && preview.Running() && std::chrono::steady_clock::now() < deadline; ++attempt) {
            if (!GrabWindowWhenShown(preview, grabbed))
                grabbed.clear();
            else if (grabbed.size() == wanted.size() &&
                     std::equal(grabbed.begin() + from, grabbed.end(), wanted.begin() + from))
                break;
        }
        return grabbed;
    }

    // Once the preview says it swapped in new code at `tick`: that code's frame there, which differs from
    // `before`, is on the screen.
    std::vector<uint8_t> SwappedIn(ShowProcess& preview, int tick, const std::vector<uint8_t>& before) {
        Said(preview, "new scene code at tick " + std::to_string(tick));
        const std::vector<uint8_t> after = Rendered(tick);
        EXPECT_GT(PixelsOff(after, before), 0);
        EXPECT_EQ(PixelsOff(GrabbedAs(preview, after), after), 0);
        return after;
    }

    FixtureDir fixture;
    fs::path copy = fixture.Path("copy"), build = fixture.Path("copy/build");
    size_t heard = 0; // how much of the preview's output Said has gone through
};

} // namespace

// Scene 4's scroll and length changed while the preview is paused in it: after the swap the frame, and that
// of scene 6 after seeks (earlier by the shorter scene 4), are those of the changed show; so is a save that
// came while its compile ran. A syntax error keeps the frame and names its file and line; the fix brings the
// new frame; scene code that crashes or hangs in Draw brings the preview back on the code before, at the
// same tick. Through the starts, seeks and swaps no GL error is raised.
TEST_F(PreviewCode, SavedSceneCodeShowsAtTheSameTick) {
    const int tick = FirstTick(4) + kTicksIn; // where the scroll shows
    ShowProcess preview(
        {"SHOW_PREVIEW_SOURCE_DIR=" + copy.string(), "SHOW_PREVIEW_BUILD_DIR=" + build.string()},
        Launcher(SHOW_PREVIEW_BINARY, tick), fixture.Root().string(), fixture.Path("stdout.txt"));
    ASSERT_TRUE(PressKeysWhenShown(preview, "h"));
    const std::vector<uint8_t> before = Rendered(tick);
    EXPECT_EQ(PixelsOff(GrabbedAs(preview, before), before), 0) << "the module draws as the show";

    Edit("kScrollStep = 0.01f", "kScrollStep = 0.03f");
    Edit("kSceneLength = 18400000", "kSceneLength = 16400000");
    const std::vector<uint8_t> changed = SwappedIn(preview, tick, before);

    int later = FirstTick(6); // and three seconds on, one at a time, as the keys go
    for (int second = 0; second < 3; ++second)
        later = NearestTick(TickSeconds(later) + 1);
    std::vector<uint8_t> sought = Rendered(later);
    ASSERT_TRUE(PressKeysWhenShown(preview, "6 Right Right Right"));
    EXPECT_EQ(PixelsOff(GrabbedAs(preview, sought), sought), 0);

    // A save while a compile of the file ran: the file is older than the object that the compile wrote.
    const fs::path object =
        build / "tools/preview/CMakeFiles/show-scenes.dir/__/__/src/scenes/CCredits.cpp.o";
    Edit("kSceneLength = 16400000", "kSceneLength = 17400000");
    fs::last_write_time(copy / kCredits, fs::last_write_time(object) - std::chrono::seconds(1));
    sought = SwappedIn(preview, later, sought);

    Edit("kShipTurnStep = 0.1f;", "kShipTurnStep = 0.1f");
    const std::string failed = Said(preview, "the build failed: src/scenes/CCredits.cpp:");
    EXPECT_TRUE(std::regex_search(failed, std::regex(R"(build failed: src/scenes/CCredits\.cpp:[0-9]+: )")))
        << failed;
    EXPECT_EQ(PixelsOff(GrabbedAs(preview, sought), sought, kNoticeRows), 0);

    Edit("kShipTurnStep = 0.1f", "kShipTurnStep = 0.1f;");
    Edit("kSceneLength = 17400000", "kSceneLength = 15400000");
    const std::vector<uint8_t> fixed = SwappedIn(preview, later, sought);

    // Scene code that fails as it draws, each time back on the last good code at the same tick: a fault, a
    // failure inside the allocator (which aborts with its lock held) and a hang that allocates.
    struct Failure {
        const char* code;
        const char* said;
    };
    const Failure failures[] = {
        {"*static_cast<volatile int*>(nullptr) = 1;", "stopped with SIGSEGV"},
        {"{ char* volatile twice = static_cast<char*>(std::malloc(16)); std::free(twice); std::free(twice); "
         "}",
         "stopped with SIGABRT"},
        {"for (void* volatile kept = nullptr;; kept = std::malloc(64)) std::free(kept);",
         "stopped with a hang"},
    };
    const std::string at = "const uint32_t t = GetTime();";
    // The fix is saved while the preview starts again, before the new one watches: it finds it all the same.
    for (const Failure& failure : failures) {
        Edit(at, at + "\n    " + failure.code);
        const std::string crashed = Said(preview, "back on the last good code");
        EXPECT_NE(crashed.find(failure.said), std::string::npos) << crashed;
        EXPECT_NE(crashed.find("in scene 4 CCredits (drawn)"), std::string::npos) << crashed;
        Edit(at + "\n    " + failure.code, at);
        Said(preview, "on again at tick " + std::to_string(later));
        Said(preview, "new scene code at tick " + std::to_string(later));
        EXPECT_EQ(PixelsOff(GrabbedAs(preview, fixed), fixed, kNoticeRows), 0) << failure.code;
    }
    // A new scene source joins the module's rules by a configure of the tree: no other scene file is compiled
    // again (the build tool rewrites a flags file that every object depends on).
    const auto compiled = fs::last_write_time(object);
    std::ofstream(copy / "src/scenes/SceneHelper.cpp") << "int SceneHelper() {\n    return 1;\n}\n";
    Said(preview, "new scene code at tick " + std::to_string(later));
    EXPECT_EQ(fs::last_write_time(object), compiled);

    // Escape while new scene code hangs in Draw ends the session, long before the hang would be seen.
    const fs::path module = build / "show-scenes.so";
    const auto built = fs::last_write_time(module);
    Edit(at, at + "\n    for (volatile int spin = 0;; spin = spin + 1) {\n    }");
    const auto rebuilt = [&] {
        std::error_code linking; // the linker writes the module anew: for a moment it is not there
        const auto time = fs::last_write_time(module, linking);
        return !linking && time != built;
    };
    const auto buildDeadline = std::chrono::steady_clock::now() + kBuildWait;
    while (!rebuilt() && std::chrono::steady_clock::now() < buildDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::this_thread::sleep_for(std::chrono::seconds(1)); // loaded, and drawing
    ASSERT_TRUE(PressKeysWhenShown(preview, "Escape"));
    EXPECT_EQ(preview.Wait(std::chrono::seconds(60)), 0);
    const std::string output = preview.Output();
    EXPECT_EQ(output.find("a hang", heard), std::string::npos) << output;
    EXPECT_EQ(output.find(kGlErrorPrefix), std::string::npos) << output;
}

namespace {

constexpr const char* kGraphics = "src/gfx/GImage.cpp";
constexpr const char* kGraphicsLine = "#include \"gfx/GImage.h\"";
constexpr int kShortStressSaves = 10;     // in every test run; the benchmark's run makes 200
constexpr int kMostMsBetweenSaves = 1200; // a scene's build takes half a second on an idle machine
constexpr int kMostMsIntoTheStart = 1500; // from the program built to the new process's watch: about a second

unsigned long FromEnvironment(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    return value ? std::stoul(value) : fallback;
}

// The copy's own preview, so that a save in the graphics layer builds that one and starts it anew, and a
// second build tree of the copy where the test builds the scenes itself, for the frame that they must show.
class PreviewCodeStress : public PreviewCode {
protected:
    std::string Target() const override { return "show-preview"; }
    void SetUp() override {
        PreviewCode::SetUp();
        ASSERT_EQ(Shell("cmake -S " + copy.string() + " -B " + reference.string() +
                        " -DCMAKE_BUILD_TYPE=Release -DSHOW_TOOLS=ON >/dev/null"),
                  0);
    }

    // `show-render frames` of the copy's sources as they are now, at `tick`.
    std::vector<uint8_t> Expected(int tick) {
        EXPECT_EQ(Shell("cmake --build " + reference.string() + " --target show-scenes -j2 >/dev/null"), 0);
        return Rendered(tick, reference / "show-scenes.so");
    }

    fs::path reference = fixture.Path("reference");
};

} // namespace

// Saves of scene 4's scroll step at random moments (seeded: SHOW_PREVIEW_STRESS_SEED repeats a run, and
// SHOW_PREVIEW_STRESS_SAVES sets how many saves), in bursts: some while a build runs, one while the preview
// builds itself after a save in the graphics layer and one as it starts anew, then code that crashes and
// code that hangs, each fixed. After each burst the frame comes to be show-render's frame of the sources as
// they are; at the end no notice stands over it.
TEST_F(PreviewCodeStress, NoSaveIsLost) {
    const auto seed =
        static_cast<unsigned>(FromEnvironment("SHOW_PREVIEW_STRESS_SEED", std::random_device()()));
    const int saves =
        std::max(5, static_cast<int>(FromEnvironment("SHOW_PREVIEW_STRESS_SAVES", kShortStressSaves)));
    std::mt19937 random(seed);
    const auto pause = [&](int mostMs) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<>(0, mostMs)(random)));
    };
    const int tick = FirstTick(4) + kTicksIn;
    int step = 1; // hundredths of a texture width per frame, another at every save
    std::map<int, std::vector<uint8_t>> frames; // show-render's frame for each step
    int saved = 0, checks = 0, stale = 0;
    const auto save = [&] {
        const int next = (step + std::uniform_int_distribution<>(0, 7)(random)) % 9 + 1;
        Edit("kScrollStep = 0.0" + std::to_string(step), "kScrollStep = 0.0" + std::to_string(next));
        step = next;
        ++saved;
    };

    ShowProcess preview({}, Launcher((build / "tools/preview/show-preview").string(), tick),
                        fixture.Root().string(), fixture.Path("stdout.txt"));
    ASSERT_TRUE(PressKeysWhenShown(preview, "h"));
    // The frame once the preview has caught up with the sources; false when it never does.
    const auto caughtUp = [&](int fromRow) {
        if (!frames.count(step))
            frames[step] = Expected(tick);
        ++checks;
        const bool same = PixelsOff(GrabbedAs(preview, frames[step]), frames[step], fromRow) == 0;
        stale += !same;
        return same;
    };
    const auto burst = [&](int count) {
        for (int i = 0; i < count; ++i) {
            save();
            pause(kMostMsBetweenSaves);
        }
        EXPECT_TRUE(caughtUp(kNoticeRows)) << "after save " << saved << ", seed " << seed;
    };

    ASSERT_TRUE(caughtUp(0)) << "the frame of the sources as they were"; // and the watch is on
    burst(1 + saves / 6);
    Edit(kGraphicsLine, std::string(kGraphicsLine) + " // saved again", kGraphics);
    pause(kMostMsBetweenSaves);
    save();
    Said(preview, "built anew");
    pause(kMostMsIntoTheStart);
    burst(1);
    const std::string drawStart = "const uint32_t t = GetTime();";
    for (const std::string failing :
         {"*static_cast<volatile int*>(nullptr) = 1;",
          "for (void* volatile kept = nullptr;; kept = std::malloc(64)) std::free(kept);"}) {
        Edit(drawStart, drawStart + "\n    " + failing);
        Said(preview, "back on the last good"); // the fix is saved as the preview starts again
        Edit(drawStart + "\n    " + failing, drawStart);
        burst(1);
    }
    while (saved < saves)
        burst(std::min(saves - saved, std::uniform_int_distribution<>(1, 4)(random)));
    EXPECT_TRUE(caughtUp(0)) << "a notice stands over the frame at the end, seed " << seed;
    std::printf("%d saves, %d checks of the frame, seed %u: %d stale\n", saved, checks, seed, stale);
    RecordProperty("seed", std::to_string(seed));

    ASSERT_TRUE(PressKeysWhenShown(preview, "Escape"));
    EXPECT_EQ(preview.Wait(std::chrono::seconds(60)), 0);
    EXPECT_EQ(preview.Output().find(kGlErrorPrefix), std::string::npos) << preview.Output();
}
