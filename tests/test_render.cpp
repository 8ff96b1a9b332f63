// The offline renderer: frames the right way up at the right places, the timeline of hand-overs on the
// virtual clock, a contact sheet, a short video checked with ffprobe, bit-identical frames from two runs of
// the real show, and its command line.

#include "GlTestEnv.h"
#include "RenderCommands.h"
#include "RgbImage.h"
#include "driver/SceneTable.h"
#include "gfx/GObject.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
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
        auto show = std::make_unique<OfflineShow>([&] {
            std::vector<CPart*> parts;
            for (uint32_t length : lengthsMicros)
                parts.push_back(new CPanels(length));
            return parts;
        });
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbImage result;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return result;
    }
    image.format = PNG_FORMAT_RGB;
    result = RgbImage(image.width, image.height);
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) << path;
    return result;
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

// Runs a shell command; its exit status, and its standard output in `out`.
int Shell(const std::string& command, std::string* out = nullptr) {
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

TEST_F(Render, FramesAreTheRightWayUpWithColoursInPlaceAndNamedByTimeAndScene) {
    ASSERT_EQ(Run({2000000}, {"frames", "--at", "0.5,0", "--out", "frames"}), 0);
    // 0.5 s is nearest to tick 15 (0.495 s); 0 asks for the first tick.
    ASSERT_EQ(FilesIn("frames"),
              (std::vector<std::string>{"t0000.033_scene0_CPanels.png", "t0000.495_scene0_CPanels.png"}));
    const RgbImage frame = ReadPng("frames/t0000.495_scene0_CPanels.png");
    system("cp frames/t0000.495_scene0_CPanels.png /tmp/frame.png"); // TMP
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

TEST_F(Render, TimelineGivesEachHandOverOnTheTickAfterTheScriptedTime) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({1000000, 500000}, {"timeline"}), 0);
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

TEST_F(Render, SheetLaysOutLabelledSmallFrames) {
    ASSERT_EQ(Run({1000000}, {"sheet", "--every", "0.4", "--out", "new/dir/sheet.png"}), 0);
    const RgbImage sheet = ReadPng("new/dir/sheet.png");
    system("cp sheet.png /tmp/sheet.png"); // TMP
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

TEST_F(Render, VideoHasTheShowsLengthAt30FpsAndTheMusic) {
    EXPECT_EQ(Run({1000000}, {"video", "--out", "nomusic.mp4"}), 1) << "a show without its music";
    EXPECT_FALSE(fs::exists("nomusic.mp4"));

    // One second of music: the video pads it with silence to its own length.
    fs::copy_file(TEST_FIXTURES "/short.ogg", "data/muzon_dlya_tarvik.ogg");
    // Scene 0 ends on tick 31 (1.023 s), scene 1 on tick 47 (1.551 s): 47 frames of 1/30 s.
    ASSERT_EQ(Run({1000000, 500000}, {"video", "--out", "show.mp4"}), 0);
    std::string streams;
    ASSERT_EQ(
        Shell("ffprobe -v error -show_entries stream=codec_type,codec_name,r_frame_rate,nb_frames,duration "
              "-of csv=p=0 show.mp4",
              &streams),
        0);
    std::istringstream lines(streams);
    std::map<std::string, std::vector<std::string>> byType; // codec type -> its fields
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, ',');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 5u) << line;
        ASSERT_EQ(byType.count(fields[1]), 0u) << "one stream of each type: " << streams;
        byType[fields[1]] = fields;
    }
    ASSERT_EQ(byType.size(), 2u) << streams;
    const auto& video = byType["video"];
    EXPECT_EQ(video[0], "h264");
    EXPECT_EQ(video[2], "30/1");
    EXPECT_NEAR(std::stod(video[3]), 47 / 30.0, 0.01);
    EXPECT_EQ(video[4], "47");
    const auto& audio = byType["audio"];
    EXPECT_EQ(audio[0], "aac");
    EXPECT_NEAR(std::stod(audio[3]), 47 / 30.0, 0.1);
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
        {"frames", "--range", "2..1", "--out", "d"},
        {"frames", "--range", "2", "--out", "d"},
        {"frames", "--at", "1", "--every", "2", "--out", "d"},
        {"frames", "--range", "0..1", "--every", "0", "--out", "d"},
        {"frames", "--at", "1", "--out"},
        {"frames", "--at", "1", "--out", "d", "--length", "3"},
        {"sheet", "--every", "0", "--out", "s.png"},
        {"video", "--from-scene", "2", "--out", "v.mp4"},
        {"timeline", "--out", "t"},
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

} // namespace
