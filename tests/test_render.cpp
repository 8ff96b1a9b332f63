// The offline renderer: frames the right way up at the right places, the timeline of hand-overs on the
// virtual clock, a contact sheet, short videos with one frame per tick, bit-identical frames from two runs of
// the real show, and its command line.

#include "GlErrors.h"
#include "GlTestEnv.h"
#include "RenderCommands.h"
#include "RgbImage.h"
#include "ShowProcess.h"
#include "driver/SceneTable.h"
#include "driver/ShowTime.h"
#include "gfx/GObject.h"

#include <GL/gl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// At this distance the 45-degree projection shows exactly x -1..1 and y -0.75..0.75 (a 1024x768 screen).
constexpr float kScreenDistance = 0.75f / 0.41421356f;

// A rectangle of the screen in world units, textured with a fixture picture.
class GPanel : public GObject {
public:
    GPanel(float left, float bottom, float right, float top)
        : left(left), bottom(bottom), right(right), top(top) {}
    void Render() override {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(left, bottom, -kScreenDistance);
        glTexCoord2f(1, 0);
        glVertex3f(right, bottom, -kScreenDistance);
        glTexCoord2f(1, 1);
        glVertex3f(right, top, -kScreenDistance);
        glTexCoord2f(0, 1);
        glVertex3f(left, top, -kScreenDistance);
        glEnd();
    }

private:
    float left, bottom, right, top;
};

// Red over the top half of the screen, blue over the bottom-left quarter, black elsewhere, for `lengthMicros`
// of its clock.
class CPanels : public CPart {
public:
    explicit CPanels(uint32_t lengthMicros) : CPart(TestScreen()), lengthMicros(lengthMicros) {}
    bool Init() override {
        red = new GPanel(-1, 0, 1, 0.75f);
        red->LoadTexture("data/test/red.png");
        blue = new GPanel(-1, -0.75f, 0, 0);
        blue->LoadTexture("data/test/blue.png");
        return true;
    }
    void Start() override { StartTimer(); }
    bool Draw() override {
        red->Draw();
        blue->Draw();
        return GetTime() < lengthMicros;
    }
    void Release() override {
        DeleteOwned(red);
        DeleteOwned(blue);
    }

private:
    uint32_t lengthMicros;
    GPanel* red = nullptr;
    GPanel* blue = nullptr;
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// A fixture directory with the two panel pictures, and a show of panel scenes of the given lengths.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSolidPng(fixture.Path("data/test/red.png"), 8, 8, kRed);
        WriteSolidPng(fixture.Path("data/test/blue.png"), 8, 8, kBlue);
    }
    std::unique_ptr<OfflineShow> MakeShow(std::vector<uint32_t> lengthsMicros) {
        auto show = std::make_unique<OfflineShow>(
            [lengthsMicros](int index) { return new CPanels(lengthsMicros[index]); },
            static_cast<int>(lengthsMicros.size()));
        EXPECT_TRUE(show->Init());
        return show;
    }
    int Run(std::vector<uint32_t> lengthsMicros, const std::vector<const char*>& args) {
        std::vector<const char*> argv = {"show-render"};
        argv.insert(argv.end(), args.begin(), args.end());
        RenderOptions options;
        std::string error;
        EXPECT_TRUE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        auto show = MakeShow(lengthsMicros);
        return RunRenderCommand(*show, options);
    }
    FixtureDir fixture;
};

RgbImage ReadPng(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
}

Rgba PixelAt(const RgbImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], 255};
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Render, FramesAreTheRightWayUpWithColoursInPlaceAndNamedByTimeAndScene) {
    ASSERT_EQ(Run({2000000}, {"frames", "--at", "0.5,0", "--out", "frames"}), 0);
    // 0.5 s is nearest to tick 15 (0.495 s); 0 asks for the first tick.
    ASSERT_EQ(FilesIn("frames"),
              (std::vector<std::string>{"t0000.033_scene0_CPanels.png", "t0000.495_scene0_CPanels.png"}));
    const RgbImage frame = ReadPng("frames/t0000.495_scene0_CPanels.png");
    ASSERT_EQ(frame.width, kScreenWidth);
    ASSERT_EQ(frame.height, kScreenHeight);
    struct Probe {
        int x, y; // design pixels, y down from the top
        Rgba colour;
    };
    for (const Probe& probe : {Probe{10, 10, kRed}, Probe{1013, 370, kRed}, Probe{10, 757, kBlue},
                               Probe{500, 400, kBlue}, Probe{530, 400, kBlack}, Probe{1013, 757, kBlack}})
        EXPECT_EQ(PixelAt(frame, probe.x, probe.y), probe.colour) << "at " << probe.x << ", " << probe.y;
}

TEST_F(Render, FramesPastTheEndAreReportedAndARangeTakesEveryKthTick) {
    // The scene ends on the first tick at which its clock reads 0.1 s or more: tick 4 (0.132 s).
    EXPECT_EQ(Run({100000}, {"frames", "--at", "0.066,5", "--out", "some"}), 1);
    EXPECT_EQ(FilesIn("some"), (std::vector<std::string>{"t0000.066_scene0_CPanels.png"}));
    EXPECT_EQ(Run({1000000}, {"frames", "--range", "0.1..0.3", "--every", "3", "--out", "range"}), 0);
    EXPECT_EQ(FilesIn("range"),
              (std::vector<std::string>{"t0000.099_scene0_CPanels.png", "t0000.198_scene0_CPanels.png",
                                        "t0000.297_scene0_CPanels.png"}));
}

// Reached by seeks, the frames of a range across a hand-over are the played ones, named by the same ticks and
// scenes; a tick past the end is reported.
TEST_F(Render, SoughtFramesAreThePlayedOnes) {
    ASSERT_EQ(Run({1000000, 500000}, {"frames", "--range", "0.95..1.1", "--out", "played"}), 0);
    ASSERT_EQ(Run({1000000, 500000}, {"frames", "--range", "0.95..1.1", "--seek", "--out", "sought"}), 0);
    const std::vector<std::string> frames = FilesIn("played");
    EXPECT_EQ(frames, FilesIn("sought"));
    EXPECT_EQ(frames.front(), "t0000.957_scene0_CPanels.png");
    EXPECT_EQ(frames.back(), "t0001.089_scene1_CPanels.png");
    for (const std::string& frame : frames)
        EXPECT_EQ(ReadPng("played/" + frame).pixels, ReadPng("sought/" + frame).pixels) << frame;
    EXPECT_EQ(Run({100000}, {"frames", "--seek", "--at", "0.066,5", "--out", "past"}), 1);
    EXPECT_EQ(FilesIn("past"), (std::vector<std::string>{"t0000.066_scene0_CPanels.png"}));
}

// The same table whether every tick is drawn or the spans come from a walk that draws nothing.
TEST_F(Render, TimelineGivesEachHandOverOnTheTickAfterTheScriptedTime) {
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"timeline"}, std::vector<const char*>{"timeline", "--seek"}}) {
        SCOPED_TRACE(args.size() == 1 ? "drawn" : "sought");
        testing::internal::CaptureStdout();
        ASSERT_EQ(Run({1000000, 500000}, args), 0);
        // The table's columns, each separated by one space.
        std::istringstream words(testing::internal::GetCapturedStdout());
        std::string table;
        for (std::string word; words >> word;)
            table += word + (words.peek() == '\n' ? "\n" : " ");
        // Scene 0 reads 0.990 s on tick 30 and 1.023 s on tick 31, where it ends and scene 1 starts; scene 1
        // reads 0.528 s on its 16th tick, tick 47.
        EXPECT_NE(table.find("\n0 CPanels 0 0.000 31 1.023 1.023\n"), std::string::npos) << table;
        EXPECT_NE(table.find("\n1 CPanels 31 1.023 47 1.551 0.528\n"), std::string::npos) << table;
        EXPECT_NE(table.find("show ends on tick 47 at 1.551 s"), std::string::npos) << table;
    }
}

TEST_F(Render, LightStreamHasEveryTickAsCellsOfLinearLight) {
    // Two scenes of 0.1 s (ticks 1 to 4) and 0.05 s (tick 5; tick 6 ends the show and presents nothing), in
    // cells of 8x8 pixels.
    ASSERT_EQ(Run({100000, 50000}, {"light", "--cell", "8", "--out", "light/show.light"}), 0);
    std::ifstream in("light/show.light", std::ios::binary);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "vrolp-light 128 96 8 CPanels CPanels");
    constexpr int kCellsW = 128, kCellsH = 96;
    std::vector<float> cells(kCellsW * kCellsH * 3);
    const auto cell = [&](int x, int y) {
        return std::vector<float>(&cells[(y * kCellsW + x) * 3], &cells[(y * kCellsW + x) * 3 + 3]);
    };
    for (int frame = 0; frame < 5; ++frame) {
        int32_t place[2];
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(place), sizeof place)) << "frame " << frame;
        EXPECT_EQ(place[0], frame + 1);
        EXPECT_EQ(place[1], frame < 4 ? 0 : 1);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(cells.data()), cells.size() * sizeof(float)));
        EXPECT_EQ(cell(0, 0), (std::vector<float>{1, 0, 0})); // the red top half
        EXPECT_EQ(cell(127, 47), (std::vector<float>{1, 0, 0}));
        EXPECT_EQ(cell(63, 48), (std::vector<float>{0, 0, 1})); // the blue bottom-left quarter
        EXPECT_EQ(cell(64, 95), (std::vector<float>{0, 0, 0})); // black
    }
    EXPECT_EQ(in.peek(), EOF) << "nothing after the last tick";
}

TEST_F(Render, SheetLaysOutLabelledSmallFrames) {
    ASSERT_EQ(Run({1000000}, {"sheet", "--every", "0.4", "--out", "new/dir/sheet.png"}), 0);
    const RgbImage sheet = ReadPng("new/dir/sheet.png");
    // Frames at 0, 0.4 and 0.8 s: three cells of 256 + 8 pixels in one row, with margins.
    EXPECT_EQ(sheet.width, 3 * 264 + 8);
    EXPECT_EQ(sheet.height, 192 + 36 + 8 + 8);
    EXPECT_EQ(PixelAt(sheet, 8 + 128, 8 + 10), kRed);    // top half of the first small frame
    EXPECT_EQ(PixelAt(sheet, 8 + 10, 8 + 180), kBlue);   // its bottom-left quarter
    EXPECT_EQ(PixelAt(sheet, 8 + 250, 8 + 180), kBlack); // its bottom-right quarter
    int labelPixels = 0;
    for (int y = 8 + 192; y < 8 + 192 + 36; ++y)
        for (int x = 8; x < 8 + 256; ++x)
            labelPixels += PixelAt(sheet, x, y) == Rgba{230, 230, 230, 255};
    EXPECT_GT(labelPixels, 100) << "the label under the first frame";
}

// The codec types of a video's streams, in order, one a line.
std::string StreamTypes(const std::string& path) {
    std::string types;
    EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + path, &types), 0);
    return types;
}

// One stream of a video (ffprobe's "v:0", "a:0") as ffprobe gives it: field name -> value.
std::map<std::string, std::string> StreamFields(const std::string& path, const std::string& stream) {
    std::string text;
    EXPECT_EQ(Shell("ffprobe -v error -select_streams " + stream +
                        " -show_entries stream=codec_name,width,height,r_frame_rate,nb_frames,duration "
                        "-of default=noprint_wrappers=1 " +
                        path,
                    &text),
              0);
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

// The mean grey level of every frame of a video, in order, from a small patch in its corner (ffmpeg's
// scaler is no fair judge of a whole frame shrunk to one pixel).
std::vector<int> FrameGreys(const std::string& path) {
    constexpr int kPatch = 8;
    std::string bytes;
    EXPECT_EQ(Shell("ffmpeg -v error -i " + path + " -vf crop=" + std::to_string(kPatch) + ":" +
                        std::to_string(kPatch) + ":0:0 -f rawvideo -pix_fmt gray -",
                    &bytes),
              0);
    std::vector<int> greys;
    for (size_t frame = 0; frame + kPatch * kPatch <= bytes.size(); frame += kPatch * kPatch) {
        int sum = 0;
        for (size_t i = frame; i < frame + kPatch * kPatch; ++i)
            sum += static_cast<unsigned char>(bytes[i]);
        greys.push_back(sum / (kPatch * kPatch));
    }
    return greys;
}

constexpr int kGreyStep = 6; // grey levels per tick, so that 40 ticks stay below white

// Clears the screen to a grey that tells which tick drew it: 6 x n on the show's n-th tick (`drawn` counts
// them across the scenes), and ends after `frames` of its own.
class CTickGrey : public CPart {
public:
    CTickGrey(int frames, int& drawn) : CPart(TestScreen()), frames(frames), drawn(drawn) {}
    bool Init() override { return true; }
    void Start() override { StartTimer(); }
    bool Draw() override {
        ++drawn;
        ++own;
        const float grey = drawn * kGreyStep / 255.0f;
        glClearColor(grey, grey, grey, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return own < frames;
    }
    void Release() override {}

private:
    int frames;
    int& drawn;
    int own = 0;
};

TEST_F(Render, VideoHasOneFramePerTickInOrderWithTheMusic) {
    EXPECT_EQ(Run({1000000}, {"video", "--out", "nomusic.mp4"}), 1) << "a show without its music";
    EXPECT_FALSE(fs::exists("nomusic.mp4"));

    // One second of music: the video pads it with silence to its own length.
    fs::copy_file(TEST_FIXTURES "/short.ogg", "data/muzon_dlya_tarvik.ogg");
    const auto record = [](const std::vector<const char*>& args) {
        int drawn = 0;
        OfflineShow show([&](int) { return new CTickGrey(20, drawn); }, 2);
        EXPECT_TRUE(show.Init());
        std::vector<const char*> argv = {"show-render", "video"};
        argv.insert(argv.end(), args.begin(), args.end());
        RenderOptions options;
        std::string error;
        EXPECT_TRUE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(RunRenderCommand(show, options), 0);
        return show.TickCount();
    };
    struct Case {
        std::vector<const char*> args;
        int ticks;  // the show ends on tick 40, on which the second scene draws its last frame
        int width;  // of the video
        int height; // of the video
    };
    // A whole show, and its first half second cut at the first tick that would start at 0.5 s or later.
    for (const Case& c :
         {Case{{"--out", "show.mp4"}, 40, 1024, 768},
          Case{{"--length", "0.5", "--scale", "1440x1080", "--out", "show.mp4"}, 16, 1440, 1080}}) {
        SCOPED_TRACE(c.args[1]);
        ASSERT_EQ(record(c.args), c.ticks);
        ASSERT_EQ(StreamTypes("show.mp4"), "video\naudio\n");
        auto video = StreamFields("show.mp4", "v:0");
        EXPECT_EQ(video["codec_name"], "h264");
        EXPECT_EQ(video["width"] + "x" + video["height"],
                  std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(video["r_frame_rate"], "1000/33");
        EXPECT_EQ(video["nb_frames"], std::to_string(c.ticks));
        EXPECT_NEAR(std::stod(video["duration"]), c.ticks * 0.033, 0.001);
        auto audio = StreamFields("show.mp4", "a:0");
        EXPECT_EQ(audio["codec_name"], "aac");
        EXPECT_NEAR(std::stod(audio["duration"]), c.ticks * 0.033, 0.05);
        // Black before the first tick, then every tick once: no tick left out, none shown twice.
        const std::vector<int> greys = FrameGreys("show.mp4");
        ASSERT_EQ(greys.size(), static_cast<size_t>(c.ticks));
        for (int k = 0; k < c.ticks; ++k)
            EXPECT_NEAR(greys[k], k * kGreyStep, 2) << "frame " << k;
    }
}

TEST(RenderCommandLine, BadArgumentsAreRefused) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"film"},
        {"frames", "--out", "d"},
        {"frames", "--at", "1", "--range", "0..1", "--out", "d"},
        {"frames", "--at", "1"},
        {"frames", "--at", "1,-2", "--out", "d"},
        {"frames", "--at", "1,", "--out", "d"},
        {"frames", "--at", "1e12", "--out", "d"},
        {"frames", "--at", "nan", "--out", "d"},
        {"frames", "--at", "0x1p4", "--out", "d"}, // the usage promises plain decimal numbers only
        {"frames", "--at", " 5", "--out", "d"},
        {"frames", "--at", "1e1", "--out", "d"},
        {"frames", "--at", "+5", "--out", "d"},
        {"frames", "--at", "1.2.3", "--out", "d"},
        {"frames", "--at", ".", "--out", "d"},
        {"frames", "--at", "1", "--from-scene", " 2", "--out", "d"},
        {"frames", "--range", "2..1", "--out", "d"},
        {"frames", "--range", "2", "--out", "d"},
        {"frames", "--at", "1", "--every", "2", "--out", "d"},
        {"frames", "--range", "0..1", "--every", "0", "--out", "d"},
        {"frames", "--at", "1", "--out"},
        {"frames", "--at", "1", "--out", "d", "--length", "3"},
        {"frames", "--at", "1", "--seek", "--from-scene", "1", "--out", "d"},
        {"sheet", "--seek", "--out", "s.png"},
        {"sheet", "--every", "0", "--out", "s.png"},
        {"video", "--from-scene", "2", "--out", "v.mp4"},
        {"video", "--scale", "1441x1080", "--out", "v.mp4"},
        {"video", "--scale", "1440", "--out", "v.mp4"},
        {"video", "--scale", "0x0", "--out", "v.mp4"},
        {"video", "--scale", "16384x768", "--out", "v.mp4"},
        {"sheet", "--scale", "1440x1080", "--out", "s.png"},
        {"light", "--cell", "3", "--out", "l"},
        {"light", "--cell", "512", "--out", "l"},
        {"light", "--at", "1", "--out", "l"},
        {"light"},
        {"timeline", "--out", "t"},
        {"timeline", "--seek", "--from-scene", "1"},
        {"bench", "extra"},
    };
    for (const auto& args : cases) {
        std::vector<const char*> argv = {"show-render"};
        argv.insert(argv.end(), args.begin(), args.end());
        RenderOptions options;
        std::string error;
        std::string line;
        for (const char* arg : args)
            line += std::string(" ") + arg;
        EXPECT_FALSE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }

    std::string out;
    EXPECT_EQ(Shell(std::string(SHOW_RENDER_BINARY) + " frames --at x --out d 2>&1", &out), 2);
    EXPECT_NE(out.find("bad value 'x' for --at"), std::string::npos) << out;
    EXPECT_NE(out.find("usage: show-render"), std::string::npos) << out;
}

TEST(RenderCommandLine, GoodArgumentsAreRead) {
    const char* argv[] = {"show-render", "frames",       "--range", "1.5..3", "--every",
                          "4",           "--from-scene", "2",       "--out",  "d"};
    RenderOptions options;
    std::string error;
    ASSERT_TRUE(ParseRenderOptions(10, argv, options, error)) << error;
    EXPECT_EQ(options.command, RenderCommand::Frames);
    EXPECT_TRUE(options.hasRange);
    EXPECT_EQ(options.rangeFrom, 1.5);
    EXPECT_EQ(options.rangeTo, 3);
    EXPECT_EQ(options.everyTicks, 4);
    EXPECT_EQ(options.fromScene, 2);
    EXPECT_EQ(options.out, "d");
}

// Two runs of the real show, as separate processes, draw the same bytes.
TEST(RenderRealShow, SameFramesTwiceAreBitIdentical) {
    FixtureDir output;
    const std::string command = std::string("cd ") + SHOW_SOURCE_DIR + " && " + SHOW_RENDER_BINARY +
                                " frames --range 0..2 --every 20 --out " + output.Root().string() + "/";
    if (kSceneTable.empty())
        GTEST_SKIP() << "the scene table is empty";
    ASSERT_EQ(Shell(command + "first >/dev/null"), 0);
    ASSERT_EQ(Shell(command + "second >/dev/null"), 0);
    const auto names = FilesIn(output.Path("first"));
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(FilesIn(output.Path("second")), names);
    for (const std::string& name : names) {
        const auto hash = [&](const std::string& run) {
            std::ifstream file(output.Path(run + "/" + name), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            return std::hash<std::string>()(bytes);
        };
        EXPECT_EQ(hash("first"), hash("second")) << name;
    }
}

// The real show's first 2 s through the renderer's own binary, with the real music: the frame rule does not
// depend on what the scenes draw, so a short cut proves for the whole show what the small shows above prove
// in detail (each tick once, in order, to the end).
TEST(RenderRealShow, VideoHasAFrameForEveryTickPlayed) {
    if (kSceneTable.empty())
        GTEST_SKIP() << "the scene table is empty";
    FixtureDir output;
    const std::string video = output.Path("first.mp4");
    std::string report;
    ASSERT_EQ(Shell(std::string("cd ") + SHOW_SOURCE_DIR + " && " + SHOW_RENDER_BINARY +
                        " video --length 2 --out " + video + " 2>/dev/null",
                    &report),
              0);
    // 2 s / 33 ms: frames 0 to 60 start before 2 s
    EXPECT_NE(report.find(": 61 frames, one per tick of the show's 61,"), std::string::npos) << report;
    EXPECT_EQ(StreamFields(video, "v:0")["nb_frames"], "61");
    EXPECT_EQ(StreamTypes(video), "video\naudio\n");
}

// A GL error fails the test that raised it, naming the call.
TEST(GlErrorWatch, FailsTheTestThatRaisedItNamingTheCall) {
    EXPECT_NONFATAL_FAILURE(glEnable(GL_TEXTURE_ENV), "GL error: GL_INVALID_ENUM in glEnable");
}

// The real show's scenes as the renderer's timeline gives them: index, class, first and last tick drawn.
struct SceneSpan {
    int index = 0;
    std::string name;
    int first = 0;
    int last = 0;
};

std::vector<SceneSpan> ShowTimeline() {
    std::string table;
    EXPECT_EQ(Shell(std::string("cd ") + SHOW_SOURCE_DIR + " && " + SHOW_RENDER_BINARY + " timeline --seek",
                    &table),
              0);
    std::vector<SceneSpan> scenes;
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        SceneSpan scene;
        double startSeconds = 0;
        int start = 0, end = 0;
        if (fields >> scene.index >> scene.name >> start >> startSeconds >> end)
            scenes.push_back({scene.index, scene.name, start + 1, end});
    }
    return scenes;
}

// The pixel-art scenes draw on the pixel grid with no filtering in between: any rasterizer gives their
// pixels. The others filter, blend and mipmap, where rasterizers may round differently in the lowest bits: at
// worst 48.7 dB between llvmpipe and softpipe (the metaballs), held here with a margin.
const std::vector<std::string> kPixelArtScenes = {"CMushroom1", "CTitle", "CJumpHero", "CMushroom2", "CEnd"};
constexpr double kRasterizerPsnr = 45;

// Mesa's second rasterizer, softpipe, draws the frames that llvmpipe draws: one from the middle of each
// scene, and six across the cut from the jump-hero scene to the credits, each reached by a seek; neither
// raises a GL error.
TEST(RenderRealShow, SoftpipeDrawsTheFramesOfLlvmpipe) {
    if (kSceneTable.empty())
        GTEST_SKIP() << "the scene table is empty";
    const std::vector<SceneSpan> scenes = ShowTimeline();
    ASSERT_EQ(scenes.size(), kSceneTable.size());
    std::vector<int> ticks;
    for (const SceneSpan& scene : scenes)
        ticks.push_back((scene.first + scene.last) / 2);
    constexpr int kCutScene = 4; // the credits
    for (int tick = scenes[kCutScene].first - 3; tick < scenes[kCutScene].first + 3; ++tick)
        ticks.push_back(tick);
    std::string times;
    for (int tick : ticks)
        times += (times.empty() ? "" : ",") + std::to_string(TickSeconds(tick));

    FixtureDir output;
    for (const char* driver : {"llvmpipe", "softpipe"}) {
        std::string report;
        EXPECT_EQ(Shell(std::string("cd ") + SHOW_SOURCE_DIR + " && GALLIUM_DRIVER=" + driver + " " +
                            SHOW_RENDER_BINARY + " frames --seek --at " + times + " --out " +
                            output.Path(driver) + " 2>&1",
                        &report),
                  0)
            << report;
        EXPECT_EQ(report.find(kGlErrorPrefix), std::string::npos) << driver << ":\n" << report;
    }
    const std::vector<std::string> names = FilesIn(output.Path("llvmpipe"));
    ASSERT_EQ(names.size(), ticks.size());
    ASSERT_EQ(FilesIn(output.Path("softpipe")), names);
    int filtered = 0, filteredEqual = 0;
    for (const std::string& name : names) {
        const RgbImage first = ReadPng(output.Path("llvmpipe/" + name));
        const RgbImage second = ReadPng(output.Path("softpipe/" + name));
        ASSERT_EQ(first.pixels.size(), second.pixels.size()) << name;
        const std::string scene = name.substr(name.rfind('_') + 1, name.size() - name.rfind('_') - 5);
        const double psnr = PsnrDb(first, second);
        if (std::find(kPixelArtScenes.begin(), kPixelArtScenes.end(), scene) != kPixelArtScenes.end()) {
            EXPECT_TRUE(std::isinf(psnr)) << name << ": " << psnr << " dB";
        } else {
            EXPECT_GE(psnr, kRasterizerPsnr) << name;
            ++filtered;
            filteredEqual += std::isinf(psnr);
        }
    }
    // Frames equal in every filtering scene too would mean that the second rasterizer never ran.
    EXPECT_LT(filteredEqual, filtered) << "softpipe drew exactly what llvmpipe drew: is it there?";
}

} // namespace
