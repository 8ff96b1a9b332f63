// The live preview in the test's own process: seeks, steps, jumps and loops land on exactly the frames that
// the offline renderer draws for those ticks; the keys do what they say; changed pictures show at once and a
// broken one gets the show's own message; the music starts at the sample of the show time.

#include "CodeBuild.h"
#include "DataWatch.h"
#include "FlashMarks.h"
#include "FrameSave.h"
#include "GlFreshStart.h"
#include "GlTestEnv.h"
#include "MusicPlayer.h"
#include "MusicStructure.h"
#include "Preview.h"
#include "ResumePoint.h"
#include "RgbImage.h"
#include "SceneCode.h"
#include "ShowProcess.h"

#include "driver/ShowTime.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Playing without a clock: the test sends the ticks itself, and notes where playing started.
class ScriptedPlayback : public Playback {
public:
    void Start(double seconds, bool music) override {
        starts.push_back(seconds);
        musicStarts += music;
    }
    int musicStarts = 0;
    void Stop() override { ++stops; }
    std::vector<double> starts;
    int stops = 0;
};

SDL_Event KeyDown(SDLKey sym, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TickEvent() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    return event;
}

SDL_Event Click(int x, int y, Uint8 type = SDL_MOUSEBUTTONDOWN, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    return event;
}

// What the window shows: the buffer of the library's own that it scales into the window, which keeps the
// frame after the swap, or else the front buffer.
RgbImage ReadShownFrame() {
    RgbImage shown = ReadBackFrame(kScreenWidth, kScreenHeight);
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer != 0)
        return shown;
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(shown.pixels.size());
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t rowBytes = kScreenWidth * 3;
    for (int y = 0; y < kScreenHeight; ++y)
        std::copy_n(&bottomUp[(kScreenHeight - 1 - y) * rowBytes], rowBytes, shown.At(0, y));
    ReadFromFrameBeingDrawn();
    return shown;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The real show in a copy of data/ that the test may change, previewed with the HUD on; every frame that the
// show presents is read back before the HUD goes over it.
class PreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); } // before the HUD opens its font
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override {
        fs::copy(SHOW_SOURCE_DIR "/data", fixture.Path("data"), fs::copy_options::recursive);
        ASSERT_TRUE(show.Init());
        preview.WatchFrames([this] {
            frame = ReadBackFrame(kScreenWidth, kScreenHeight);
            frames[show.Tick()] = frame;
        });
    }
    void Press(SDLKey sym, SDLMod mod = KMOD_NONE) { preview.HandleEvent(KeyDown(sym, mod)); }

    FixtureDir fixture;
    PreviewShow show{TestScreen()};
    ScriptedPlayback playback;
    Preview preview{show, playback};
    RgbImage frame;                 // the last frame presented
    std::map<int, RgbImage> frames; // every frame presented, by tick
};

// `show-render frames` of these ticks, from the fixture's data/.
std::map<int, RgbImage> RenderedFrames(const std::map<int, RgbImage>& wanted) {
    std::string at;
    for (const auto& [tick, unused] : wanted)
        at += (at.empty() ? "" : ",") + std::to_string(TickSeconds(tick));
    std::string listing;
    EXPECT_EQ(Shell(std::string(SHOW_RENDER_BINARY) + " frames --at " + at + " --out rendered", &listing), 0);
    std::map<int, RgbImage> rendered;
    std::istringstream paths(listing);
    for (std::string path; std::getline(paths, path);) {
        double seconds = 0;
        EXPECT_EQ(std::sscanf(fs::path(path).filename().c_str(), "t%lf_", &seconds), 1) << path;
        std::string error;
        EXPECT_TRUE(ReadPng(path, rendered[NearestTick(seconds)], error)) << error;
    }
    return rendered;
}

int PixelsDiffering(const RgbImage& a, const RgbImage& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 3)
        count += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                 a.pixels[i + 2] != b.pixels[i + 2];
    return count;
}

int GreenPixels(const RgbImage& image) {
    int count = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 3)
        count += image.pixels[i] == 0 && image.pixels[i + 1] > 0 && image.pixels[i + 2] == 0;
    return count;
}

// Pure green pixels that the zoom scene's map0 layer fills, a few ticks into the scene, with a green picture.
constexpr int kGreenLayerPixels = 20000;

// The next data/ change that the watch reports, handed to the preview; false when none comes.
bool ReloadOnChange(DataWatch& watch, Preview& preview) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        SDL_Event event;
        if (SDL_PollEvent(&event) && event.type == kDataChangedEvent) {
            preview.Reload(watch.TakeChanges());
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

// Forward and back, across scenes, by seconds, by steps and around a loop, with the HUD drawn over every
// frame in between: each frame is the renderer's, pixel for pixel.
TEST_F(PreviewTest, EverySeekLandsOnTheRenderersFrame) {
    preview.Begin(show.FirstTick(4) + 40, true); // the credits: their random placements follow scene 0's
    Press(SDLK_1);                               // back across scenes
    Press(SDLK_RIGHT);                           // 1 s on
    Press(SDLK_6);                               // forward across scenes
    Press(SDLK_RIGHT, KMOD_LSHIFT);              // 5 s on
    Press(SDLK_PERIOD);                          // a step on, and back
    Press(SDLK_COMMA);
    Press(SDLK_3);
    Press(SDLK_l);
    Press(SDLK_COMMA);  // from the looped scene's first frame round to its last
    Press(SDLK_PERIOD); // and on round to its first again
    EXPECT_EQ(show.Tick(), show.FirstTick(3));
    EXPECT_TRUE(preview.Looping());

    const std::vector<int> expected = {show.FirstTick(1),       show.FirstTick(1) + 30, show.FirstTick(3),
                                       show.LastTick(3),        show.FirstTick(4) + 40, show.FirstTick(6),
                                       show.FirstTick(6) + 152, show.FirstTick(6) + 153};
    std::vector<int> seen;
    for (const auto& [tick, unused] : frames)
        seen.push_back(tick);
    EXPECT_EQ(seen, expected);
    const std::map<int, RgbImage> rendered = RenderedFrames(frames);
    for (const auto& [tick, image] : frames) {
        ASSERT_EQ(rendered.count(tick), 1u) << "tick " << tick;
        EXPECT_EQ(PixelsDiffering(image, rendered.at(tick)), 0) << "tick " << tick;
    }
}

TEST_F(PreviewTest, KeysPauseSeekStepJumpAndLoop) {
    preview.Begin(show.FirstTick(2), false);
    ASSERT_EQ(playback.starts, std::vector<double>{TickSeconds(show.FirstTick(2))});
    EXPECT_FALSE(preview.Paused());

    preview.HandleEvent(TickEvent());
    EXPECT_EQ(show.Tick(), show.FirstTick(2) + 1);
    Press(SDLK_SPACE);
    EXPECT_TRUE(preview.Paused());
    EXPECT_EQ(playback.stops, 1);
    preview.HandleEvent(TickEvent()); // a tick that was on its way: dropped
    EXPECT_EQ(show.Tick(), show.FirstTick(2) + 1);

    const int right = NearestTick(TickSeconds(show.FirstTick(2) + 1) + 1);
    const int left = NearestTick(TickSeconds(right) - 5); // back in scene 1
    const int wellIn = NearestTick(TickSeconds(show.FirstTick(2)) + 5);
    const struct {
        SDLKey key;
        SDLMod mod;
        int tickAfter;
    } steps[] = {
        {SDLK_RIGHT, KMOD_NONE, right},
        {SDLK_LEFT, KMOD_RSHIFT, left},
        {SDLK_PERIOD, KMOD_NONE, left + 1},
        {SDLK_PAGEDOWN, KMOD_NONE, show.FirstTick(2)},
        {SDLK_PAGEDOWN, KMOD_NONE, show.FirstTick(3)},
        {SDLK_PAGEUP, KMOD_NONE, show.FirstTick(2)}, // within a second of scene 3's start: the one before
        {SDLK_RIGHT, KMOD_LSHIFT, wellIn},
        {SDLK_PAGEUP, KMOD_NONE, show.FirstTick(2)}, // seconds into scene 2: its own start
        {SDLK_9, KMOD_NONE, show.FirstTick(9)},
        {SDLK_HOME, KMOD_NONE, 1},
        {SDLK_COMMA, KMOD_NONE, 1}, // nothing before the first frame
        {SDLK_0, KMOD_NONE, show.FirstTick(0)},
    };
    for (const auto& step : steps) {
        Press(step.key, step.mod);
        EXPECT_EQ(show.Tick(), step.tickAfter) << "key " << SDL_GetKeyName(step.key);
        EXPECT_TRUE(preview.Paused());
    }
    EXPECT_EQ(playback.starts.size(), 1u) << "paused, nothing plays";

    // Playing in a loop: from the scene's last frame the next tick goes round to its first, and the music
    // with it.
    Press(SDLK_l);
    show.Seek(show.LastTick(0) - 1, [] {});
    Press(SDLK_SPACE);
    preview.HandleEvent(TickEvent());
    EXPECT_EQ(show.Tick(), show.LastTick(0));
    preview.HandleEvent(TickEvent());
    EXPECT_EQ(show.Tick(), show.FirstTick(0));
    EXPECT_EQ(playback.starts.back(), TickSeconds(show.FirstTick(0)));
    Press(SDLK_l);
    EXPECT_FALSE(preview.Looping());

    // A click on the timeline bar, where scene 5 begins on it.
    const SDL_Rect point = preview.TimelinePoint(show.FirstTick(5));
    preview.HandleEvent(Click(point.x, point.y));
    EXPECT_NEAR(show.Tick(), show.FirstTick(5), 3); // half a pixel of the bar is about three ticks
    EXPECT_EQ(playback.starts.back(), TickSeconds(show.Tick()));
    preview.HandleEvent(Click(point.x, point.y, SDL_MOUSEBUTTONUP));

    // Zoomed in all the way, with the wheel and the keys, a tick is many pixels wide: a click and a drag
    // land on the very tick under the pointer, and the span stays put while the drag moves.
    for (int wheel = 0; wheel < 3; ++wheel)
        preview.HandleEvent(Click(point.x, point.y, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP));
    EXPECT_EQ(preview.Zoom(), 3);
    for (int key = 0; key < 10; ++key)
        Press(SDLK_EQUALS);
    EXPECT_EQ(preview.Zoom(), MostZoom(show.LastTick()));
    const int at = show.Tick();
    const SDL_Rect before = preview.TimelinePoint(at - 20);
    preview.HandleEvent(Click(before.x, before.y));
    EXPECT_EQ(show.Tick(), at - 20);
    const SDL_Rect dragged = preview.TimelinePoint(at + 10);
    preview.HandleEvent(Motion(dragged.x, dragged.y - 200)); // off the bar: only x counts
    EXPECT_EQ(show.Tick(), at + 10);
    preview.HandleEvent(Click(dragged.x, dragged.y, SDL_MOUSEBUTTONUP));
    preview.HandleEvent(Motion(before.x, before.y)); // the button is up: no seek
    EXPECT_EQ(show.Tick(), at + 10);
    Press(SDLK_MINUS);
    EXPECT_EQ(preview.Zoom(), MostZoom(show.LastTick()) - 1);

    Press(SDLK_h);
    EXPECT_FALSE(preview.HudShown());
    EXPECT_FALSE(preview.Quit());
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(preview.Quit());
}

// A picture of the zoom scene changed under the paused preview: a good one shows, a truncated one gets the
// show's message and the show's handling (the layer draws untextured), and the first one back gives back the
// very first frame.
TEST_F(PreviewTest, ChangedPicturesShowAtOnceAndBrokenOnesAreReported) {
    const std::string picture = "data/zoom/map0.png";
    preview.Begin(show.FirstTick(1) + 5, true);
    const RgbImage before = frame;
    ASSERT_EQ(GreenPixels(before), 0);
    DataWatch watch("data");

    WriteSolidPng(fixture.Path(picture), 64, 64, {0, 255, 0, 255});
    ASSERT_TRUE(ReloadOnChange(watch, preview));
    EXPECT_EQ(show.Tick(), show.FirstTick(1) + 5);
    EXPECT_TRUE(preview.Paused());
    EXPECT_GT(GreenPixels(frame), kGreenLayerPixels);

    testing::internal::CaptureStdout();
    {
        std::ifstream good(SHOW_SOURCE_DIR "/" + picture, std::ios::binary);
        std::ofstream cut(fixture.Path(picture), std::ios::binary);
        std::vector<char> head(100);
        good.read(head.data(), head.size());
        cut.write(head.data(), head.size());
    }
    ASSERT_TRUE(ReloadOnChange(watch, preview));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No such texname: " + picture + "\n");
    EXPECT_EQ(GreenPixels(frame), 0);
    EXPECT_GT(PixelsDiffering(frame, before), 0);

    fs::copy_file(SHOW_SOURCE_DIR "/" + picture, fixture.Path(picture), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(ReloadOnChange(watch, preview));
    EXPECT_EQ(PixelsDiffering(frame, before), 0);
}

// Folders made under data/ after the watch began are watched too, and nothing in them is lost: files written
// into a new folder at once, the files of a folder moved in whole, and files written there later.
// S writes the frame on screen as `show-render frames` writes that tick (reached by a seek: the same pixels
// as played through), byte for byte and by the same name; the HUD goes over the window only: hidden, the
// window shows the show's frame untouched.
TEST_F(PreviewTest, SavesTheFrameAsTheRendererAndDrawsNothingIntoIt) {
    const int tick = show.FirstTick(6) + 61; // the metaballs' doors start to slide
    preview.Begin(tick, true);
    const RgbImage shown = frame;
    EXPECT_GT(PixelsDiffering(ReadShownFrame(), shown), 0) << "the HUD is over the window";
    Press(SDLK_s);
    Press(SDLK_h);
    EXPECT_EQ(PixelsDiffering(ReadShownFrame(), shown), 0);

    std::string listing;
    ASSERT_EQ(Shell(std::string(SHOW_RENDER_BINARY) + " frames --seek --at " +
                        std::to_string(TickSeconds(tick)) + " --out rendered",
                    &listing),
              0);
    const fs::path rendered = listing.substr(0, listing.find('\n'));
    const std::string saved = std::string(kSavedFramesDir) + "/" + rendered.filename().string();
    ASSERT_TRUE(fs::exists(saved)) << saved;
    EXPECT_EQ(ReadBytes(saved), ReadBytes(rendered)) << saved;
    EXPECT_EQ(WaysBackTo(tick), "  show time 1:38.406 (tick 2982)\n  the page: index.html#t=98.406\n"
                                "  the renderer: make frames AT=98.406\n");
}

// Bookmarks outlast the preview in their file, and take it back to their ticks.
TEST_F(PreviewTest, BookmarksOutlastThePreview) {
    const int first = show.FirstTick(4) + 40, second = show.FirstTick(7) + 3;
    preview.Begin(first, true);
    Press(SDLK_b);
    preview.Begin(second, true);
    Press(SDLK_b);
    Press(SDLK_HOME);

    ScriptedPlayback againPlayback;
    Preview again(show, againPlayback); // the preview started anew
    again.Begin(1, true);
    const std::map<int, std::string> expected = {{first, "scene 4 CCredits " + ShowClock(first)},
                                                 {second, "scene 7 CFinding " + ShowClock(second)}};
    EXPECT_EQ(again.Marks().All(), expected);
    const std::pair<SDLKey, int> jumps[] = {{SDLK_RIGHTBRACKET, first},
                                            {SDLK_RIGHTBRACKET, second},
                                            {SDLK_RIGHTBRACKET, second},
                                            {SDLK_LEFTBRACKET, first}};
    for (const auto& [key, tick] : jumps) {
        again.HandleEvent(KeyDown(key));
        EXPECT_EQ(show.Tick(), tick);
    }
    again.HandleEvent(KeyDown(SDLK_b)); // cleared
    EXPECT_EQ(again.Marks().All().count(first), 0u);

    // A merge left its markers in the file: it is read as none and never written over, by B or otherwise.
    const std::string conflicted =
        "120 a good one\n<<<<<<< HEAD\n130 ours\n=======\n140 theirs\n>>>>>>> other\n";
    std::ofstream(kBookmarksPath) << conflicted;
    Bookmarks broken(kBookmarksPath);
    std::string error;
    EXPECT_FALSE(broken.Read(error));
    EXPECT_EQ(error, std::string(kBookmarksPath) + ": line 2: not a tick and a label");
    EXPECT_TRUE(broken.All().empty());
    EXPECT_FALSE(broken.Toggle(150, "new", error));
    EXPECT_EQ(error, std::string(kBookmarksPath) +
                         ": line 2: not a tick and a label (left as it is: mend it and start again)");
    ScriptedPlayback thirdPlayback;
    Preview third(show, thirdPlayback);
    third.Begin(first, true);
    third.HandleEvent(KeyDown(SDLK_b));
    EXPECT_TRUE(third.Marks().All().empty());
    EXPECT_EQ(ReadBytes(kBookmarksPath), conflicted);
}

// Playing a range goes from its out point round to its in point exactly, before a scene loop would; slow
// motion draws the frames of speed 1, tick for tick, only later, and without the music; speed 2 two a tick.
TEST_F(PreviewTest, RangeLoopAndSpeeds) {
    const int in = show.FirstTick(3) + 200;
    preview.Begin(in, true);
    Press(SDLK_i);
    for (int step = 0; step < 5; ++step)
        Press(SDLK_PERIOD);
    Press(SDLK_o);
    Press(SDLK_l);
    ASSERT_TRUE(preview.RangeLooping());
    Press(SDLK_SPACE);
    preview.HandleEvent(TickEvent());
    EXPECT_EQ(show.Tick(), in);
    EXPECT_EQ(playback.starts.back(), TickSeconds(in));
    EXPECT_EQ(playback.musicStarts, 2) << "on resume, and from the in point";
    std::map<int, RgbImage> atSpeedOne;
    for (int tick = 1; tick <= 3; ++tick) {
        preview.HandleEvent(TickEvent());
        ASSERT_EQ(show.Tick(), in + tick);
        atSpeedOne[in + tick] = frame;
    }

    Press(SDLK_SPACE);
    show.Seek(in, [] {});
    Press(SDLK_i); // cleared: no range
    EXPECT_FALSE(preview.RangeLooping());
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    Press(SDLK_DOWN); // no slower than 1/4
    Press(SDLK_SPACE);
    EXPECT_EQ(playback.musicStarts, 2) << "no music in slow motion";
    for (int event = 1; event <= 12; ++event) {
        preview.HandleEvent(TickEvent());
        EXPECT_EQ(show.Tick(), in + event / 4) << "event " << event;
        if (event % 4 == 0) {
            EXPECT_EQ(PixelsDiffering(frame, atSpeedOne.at(show.Tick())), 0) << "tick " << show.Tick();
        }
    }
    for (int step = 0; step < 4; ++step)
        Press(SDLK_UP);
    EXPECT_EQ(playback.musicStarts, 3) << "passing speed 1";
    preview.HandleEvent(TickEvent());
    EXPECT_EQ(show.Tick(), in + 5);
    Press(SDLK_DOWN);
    EXPECT_EQ(playback.musicStarts, 4) << "the music again at speed 1";
}

// The flash marks of the last check hold for the scenes whose pictures are still the ones checked: a
// changed picture takes the marks of the scenes that load it away, and a broken file gives none.
TEST_F(PreviewTest, FlashMarksHoldForThePicturesChecked) {
    uint32_t zoomMap = 0;
    ASSERT_TRUE(FileCrc32("data/zoom/map0.png", zoomMap));
    char zoomLine[64];
    std::snprintf(zoomLine, sizeof zoomLine, "picture %08x data/zoom/map0.png\n", zoomMap);
    const std::string marks = std::string(zoomLine) + "picture 00000000 data/credits/01.png\n" +
                              "over 400 410 1\nnear 1850 1860 4\n";
    const auto loads = [this](int scene, const std::string& picture) { return show.Loads(scene, picture); };
    std::ofstream(fixture.Path("marks")) << marks;
    const std::vector<FlashMark> held = CurrentFlashMarks("marks", loads);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].over);
    EXPECT_EQ(held[0].firstTick, 400);
    EXPECT_EQ(held[0].lastTick, 410);
    EXPECT_EQ(held[0].scene, 1);
    std::ofstream(fixture.Path("marks")) << marks << "over 12 x 1\n";
    EXPECT_TRUE(CurrentFlashMarks("marks", loads).empty());
    EXPECT_TRUE(CurrentFlashMarks("none", loads).empty());
}

// The score's structure as `make music` writes it: read whole, cuts judged against its bars and accents; a
// file missing, cut short or not in its form is refused with the line that is wrong, and leaves nothing.
TEST(PreviewMusicStructure, ReadsTheScoresFileAndRefusesBrokenOnes) {
    MusicStructure music;
    std::string error;
    const int showTicks = 5053; // the show's length, 2:46.749, in ticks
    ASSERT_TRUE(
        ReadMusicStructure(SHOW_SOURCE_DIR "/" + std::string(kMusicStructurePath), showTicks, music, error))
        << error;
    EXPECT_EQ(music.sections.size(), 10u);
    EXPECT_EQ(music.sections[3].name, "main groove");
    EXPECT_EQ(music.loudness.size(), 5053u);
    const int zoomCut = NearestTick(10.527); // the zoom scene's first tick, on a bar and a hit
    EXPECT_TRUE(music.OnTheMusic(zoomCut));
    EXPECT_TRUE(music.OnTheMusic(zoomCut + 1));
    EXPECT_FALSE(music.OnTheMusic(zoomCut + 2));
    EXPECT_FALSE(music.OnTheMusic(zoomCut + 5)); // two ticks after a hit is off too

    const struct {
        const char* text;
        const char* error;
    } broken[] = {
        {"", "no sections"},
        {"section 0 120 intro\nbar 0\n", "no loudness"},
        {"section 0 120\n", "line 1: a section needs"},
        {"section 0 120 intro\nbar\n", "line 2: a bar needs"},
        {"bar 0\n", "line 1: a bar before any section"},
        {"section 0 120 intro\naccent -1\n", "line 2: an accent needs"},
        {"section 0 120 intro\nloudness -20 -30\n", "cut short: the loudness covers 2 of the show's 3 ticks"},
        {"section 0 120 intro\n\nloudness -20 -30 -40\n", "line 2: an empty line"},
        {"section 0 120 intro\nloudness -20 3\n", "line 2: a loudness above full scale"},
        {"section 0 120 intro\nloudness -20 x\n", "line 2: a loudness that is not"},
        {"section 0 120 intro\ntempo 120\n", "line 2: unknown item 'tempo'"},
        {"\x89PNG\r\n", "line 1: unknown item"},
    };
    FixtureDir fixture;
    const std::string path = fixture.Path("music.bars");
    EXPECT_FALSE(ReadMusicStructure(path, 1, music, error));
    EXPECT_EQ(error, path + ": cannot be read");
    constexpr int kTicks = 3;
    for (const auto& file : broken) {
        std::ofstream(path) << file.text;
        EXPECT_FALSE(ReadMusicStructure(path, kTicks, music, error)) << file.text;
        EXPECT_NE(error.find(file.error), std::string::npos) << error;
        EXPECT_TRUE(music.Empty()) << file.text;
    }
    std::ofstream(path) << "section 0 120 intro\nloudness -20 -30 -40\n\n"; // a blank line at the end
    EXPECT_TRUE(ReadMusicStructure(path, kTicks, music, error)) << error;
}

TEST(DataWatchFolders, FoldersMadeLaterAreWatched) {
    FixtureDir fixture;
    DataWatch watch("data");
    const auto write = [](const std::string& path) { std::ofstream(path) << path; };
    fs::create_directories("data/new/deeper");
    write("data/new/deeper/at-once.png");
    fs::create_directories("elsewhere/inside");
    write("elsewhere/inside/moved.png");
    fs::rename("elsewhere", "data/moved");
    std::set<std::string> seen;
    const std::set<std::string> wanted = {"data/new/deeper/at-once.png", "data/moved/inside/moved.png",
                                          "data/new/deeper/later.png", "data/moved/inside/later.png"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool laterWritten = false;
    while (!std::includes(seen.begin(), seen.end(), wanted.begin(), wanted.end()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::set<std::string> changes = watch.TakeChanges();
        seen.insert(changes.begin(), changes.end());
        if (!laterWritten && seen.count("data/moved/inside/moved.png")) {
            write("data/new/deeper/later.png");
            write("data/moved/inside/later.png");
            laterWritten = true;
        }
    }
    for (const std::string& path : wanted)
        EXPECT_EQ(seen.count(path), 1u) << path;
}

// A build's first error names the file from the sources' top, whichever way the compiler was handed its path.
TEST(CodeBuildErrors, FirstErrorNamesTheFileFromTheSourcesTop) {
    FixtureDir fixture;
    const std::string sources = fixture.Root().string() + "/sources";
    fs::create_directories(sources + "/src/scenes");
    std::ofstream(sources + "/src/scenes/CCredits.cpp") << "";
    const struct {
        std::string output;
        std::string first;
    } cases[] = {
        {sources + "/src/scenes/CCredits.cpp:14:5: error: expected ';'\n",
         "src/scenes/CCredits.cpp:14: expected ';'"},
        {"In file included from x.cpp:1:\n../../../src/scenes/CCredits.cpp:14:5: error: expected ';'\n",
         "src/scenes/CCredits.cpp:14: expected ';'"},
        {"/usr/include/x.h:3: fatal error: y.h: No such file\n", "/usr/include/x.h:3: y.h: No such file"},
        {"../gone/Thing.cpp:2:1: error: oops\n", "../gone/Thing.cpp:2: oops"},
        {"ld: undefined reference to `Foo'\n", "ld: undefined reference to `Foo'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstError(c.output, sources), c.first) << c.output;
}

// The module is built by its own rules where the tree is one of makefiles, after a configure of the tree
// where a scene source saved is new or gone; the preview itself or another kind of tree takes the whole
// build tool.
TEST(CodeBuildCommands, TheModulesOwnRulesServeWhereTheTreeKnowsTheSources) {
    FixtureDir fixture;
    const std::string sources = fixture.Root().string() + "/sources", scenes = sources + "/src/scenes/",
                      makefiles = fixture.Root().string() + "/makefiles";
    fs::create_directories(makefiles + "/tools/preview/CMakeFiles/show-scenes.dir");
    std::ofstream(makefiles + "/Makefile") << "all:\n";
    std::ofstream(makefiles + "/tools/preview/CMakeFiles/show-scenes.dir/build.make")
        << "show-scenes.dir/CCredits.cpp.o: " << scenes << "CCredits.cpp\n"
        << "show-scenes.dir/CGone.cpp.o: " << scenes << "CGone.cpp\n";
    fs::create_directories(scenes);
    std::ofstream(scenes + "CCredits.cpp") << "";
    const std::string module = SceneCode::kModuleTarget;
    const struct {
        std::string tree, target;
        std::set<std::string> saved;
        bool ownRules, configures;
    } cases[] = {
        {makefiles, module, {scenes + "CCredits.cpp"}, true, false},
        {makefiles, module, {scenes + "CCredits.h", scenes + "CCredits.cpp"}, true, false},
        {makefiles, module, {scenes + "CCredits.cpp", scenes + "Stars.cpp"}, true, true},
        {makefiles, module, {scenes + "CGone.cpp"}, true, true},
        {makefiles, "show-preview", {}, false, false},
        {fixture.Root().string() + "/other", module, {scenes + "CCredits.cpp"}, false, false},
    };
    for (const auto& c : cases) {
        const std::string command =
            SceneCode(sources, c.tree, fixture.Root().string()).BuildCommand(c.target, c.saved);
        EXPECT_EQ(command.find("show-scenes.dir/build.make") != std::string::npos, c.ownRules) << command;
        EXPECT_EQ(command.find("cmake --build") != std::string::npos, !c.ownRules) << command;
        EXPECT_EQ(command.find("cmake . &&") != std::string::npos, c.configures) << command;
    }
}

// Saved while a compile read it, a file is older than the object that the compile wrote: every object whose
// compile read a saved file goes, in the module's rules and in the whole program's (make below make) alike,
// and the next build compiles it whatever the times say; the others stay.
TEST(CodeBuildCommands, ObjectsThatReadASavedFileAreForgotten) {
    FixtureDir fixture;
    const std::string sources = fixture.Root().string() + "/sources/",
                      tree = fixture.Root().string() + "/tree/";
    const std::string gfx = sources + "src/gfx/GObject.h", scene = sources + "src/scenes/CCredits.cpp";
    const struct {
        const char* object;
        std::string read;
        bool forgotten;
    } objects[] = {
        {"rendercore.dir/src/gfx/GObject.cpp.o", sources + "src/gfx/GObject.cpp \\\n " + gfx, true},
        {"show-scenes.dir/src/scenes/CCredits.cpp.o", scene + " " + gfx, true},
        {"show-scenes.dir/src/scenes/CTunnel.cpp.o", sources + "src/scenes/CTunnel.cpp", false},
    };
    for (const auto& o : objects) {
        fs::create_directories(fs::path(tree + o.object).parent_path());
        std::ofstream(tree + o.object) << "";
        std::ofstream(tree + o.object + ".d") << o.object << ": " << o.read << "\n";
    }
    ForgetObjects(tree, {gfx});
    for (const auto& o : objects)
        EXPECT_EQ(fs::exists(tree + o.object), !o.forgotten) << o.object;
    ForgetObjects(tree, {sources + "src/scenes/CTunnel.cpp"});
    EXPECT_FALSE(fs::exists(tree + objects[2].object));
}

// New scenes start from GL as the show's start left it, whatever the old ones changed beyond ShowGlState: a
// texture matrix, pushed matrices and attributes, a spot light's cutoff and direction, a material.
TEST(PreviewGlFreshStart, PutsBackWhatTheScenesChanged) {
    TestScreen();
    glMatrixMode(GL_PROJECTION);
    GLfloat projection[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glPushMatrix();
    glScalef(3, 3, 3);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT);
    const GLfloat spotUp[] = {0, 1, 0}, red[] = {1, 0, 0, 1};
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 30);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, spotUp);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);

    GlFreshStart();
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 0);
    for (GLenum query : {GL_TEXTURE_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_MODELVIEW_STACK_DEPTH}) {
        glGetIntegerv(query, &depth);
        EXPECT_EQ(depth, 1) << query;
    }
    glGetFloatv(GL_TEXTURE_MATRIX, after);
    EXPECT_EQ(after[0], 1);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, projection));
    GLfloat value[4];
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, value);
    EXPECT_EQ(value[0], 180);
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, value);
    EXPECT_EQ(value[1], 0);
    EXPECT_EQ(value[2], -1);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[1], 0.8f);
}

// The resume point that a preview started anew reads is checked as the options are: a window of width 0 made
// the window system end the preview while the library's teardown spun.
TEST(PreviewResumePoint, IsCheckedAsTheOptionsAre) {
    const struct {
        const char* line;
        bool good;
    } cases[] = {{"120 1 0 1 800x600", true},
                 {"1 1 0 1 0x768", false},
                 {"0 0 0 1 1024x768", false},
                 {"5 2 0 1 1024x768", false},
                 {"5 1 0 1 1024x768 7", false},
                 {"5 1 0", false},
                 {"", false}};
    for (const auto& c : cases) {
        ResumePoint point;
        std::string error;
        EXPECT_EQ(ReadPosition(c.line, point, error), c.good) << c.line;
        EXPECT_EQ(error.empty(), c.good) << c.line;
    }
    ResumePoint written;
    written.tick = 120, written.paused = true, written.windowWidth = 800, written.windowHeight = 600;
    written.module = "/tmp/scenes-3.so";
    written.notice = "back on the last good code";
    written.programBehind = true;
    FixtureDir fixture;
    ASSERT_TRUE(WriteResumePoint(fixture.Path("resume"), written));
    ResumePoint read;
    std::string error;
    ASSERT_TRUE(ReadResumePoint(fixture.Path("resume"), read, error)) << error;
    EXPECT_EQ(PositionLine(read), PositionLine(written));
    EXPECT_EQ(read.module, written.module);
    EXPECT_EQ(read.notice, written.notice);
    EXPECT_TRUE(read.programBehind);
}

// The music after a seek starts at the sample of the show time on screen, to the sample: the first samples
// that the mixer plays are the track's samples from there.
TEST(PreviewMusic, PlaysFromTheSampleOfTheShowTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    static std::vector<uint8_t> mixed;
    static std::chrono::steady_clock::time_point firstMix;
    Mix_SetPostMix(
        [](void*, Uint8* stream, int length) {
            if (mixed.empty()) {
                firstMix = std::chrono::steady_clock::now();
                mixed.assign(stream, stream + length);
            }
        },
        nullptr);
    Mix_Chunk* whole = Mix_LoadWAV(TEST_FIXTURES "/short.ogg");
    ASSERT_NE(whole, nullptr);
    {
        MusicPlayer music;
        ASSERT_TRUE(music.Load(TEST_FIXTURES "/short.ogg"));
        const int tick = 20;
        SDL_LockAudio();
        mixed.clear();
        music.PlayFrom(TickSeconds(tick));
        const auto played = std::chrono::steady_clock::now();
        SDL_UnlockAudio();
        const int64_t frame = 29106; // 0.66 s at 44.1 kHz: a whole number of sample frames
        EXPECT_EQ(music.StartFrame(), frame);
        const auto deadline = played + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_LockAudio();
            const bool heard = !mixed.empty();
            SDL_UnlockAudio();
            if (heard)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SDL_LockAudio();
        ASSERT_FALSE(mixed.empty());
        const uint8_t* track = whole->abuf + frame * MusicPlayer::MixerFormat().frameBytes;
        EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), track));
        std::printf("first samples mixed %.1f ms after the seek\n",
                    std::chrono::duration<double, std::milli>(firstMix - played).count());
        SDL_UnlockAudio();
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeChunk(whole);
    Mix_CloseAudio();
}
