// Bad pictures for the whole show: every image that any scene loads is missing, empty, cut short, random
// bytes, another image format under its .png name, a PNG in an unusual but valid layout, a single pixel,
// or 8192 pixels square. The show starts, reports what the loaders report, plays every scene and ends.

#include "GlTestEnv.h"
#include "ShowImages.h"
#include "StallPass.h"
#include "driver/SceneTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <tuple>
#include <unistd.h>

namespace {

enum class Content { None, Empty, Truncated, RandomBytes, Bmp, Png };

struct BadImage {
    const char* name;
    Content content;
    PngLayout layout; // Content::Png
    bool fixedSize;   // a 1x1 picture instead of one of the real picture's size
    bool reported;    // undecodable: "No such texname: " for every drawable
    bool wholeShow;   // played through every scene's script, with stalls; else a few frames of each
};

const BadImage kBadImages[] = {
    {"Missing", Content::None, PngLayout::Rgb, false, true, true},
    {"Empty", Content::Empty, PngLayout::Rgb, false, true, false},
    {"Truncated", Content::Truncated, PngLayout::Rgb, false, true, false},
    {"RandomBytes", Content::RandomBytes, PngLayout::Rgb, false, true, false},
    {"BmpUnderAPngName", Content::Bmp, PngLayout::Rgb, false, false, false},
    {"Paletted", Content::Png, PngLayout::Palette, false, false, false},
    {"Grey", Content::Png, PngLayout::Grey, false, false, false},
    {"SixteenBit", Content::Png, PngLayout::Rgb16, false, false, false},
    {"Interlaced", Content::Png, PngLayout::Interlaced, false, false, false},
    {"OnePixel", Content::Png, PngLayout::Rgba, true, false, true},
};

void PrintTo(const BadImage& bad, std::ostream* out) {
    *out << bad.name;
}

constexpr int kDefaultWidth = 64, kDefaultHeight = 48; // for a picture that the repository lacks
constexpr size_t kRandomBytes = 4096;

struct Size {
    int width, height;
};

// The size that a PNG's header gives, without decoding it.
Size RealSize(const std::string& path) {
    std::ifstream in(std::string(SHOW_SOURCE_DIR) + "/" + path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return {kDefaultWidth, kDefaultHeight};
    auto word = [&](int at) {
        return static_cast<int>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
                                header[at + 3]);
    };
    return {word(16), word(20)};
}

// Stripes of a few colours, so that every layout can hold the picture.
Rgba Stripes(int x, int y) {
    const uint8_t band = static_cast<uint8_t>((x / 8 + y / 8) % 4);
    return Rgba{static_cast<uint8_t>(60 * band), static_cast<uint8_t>(200 - 40 * band), 90, 255};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBmp(const std::string& path, Size size) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, size.width, size.height, 24, 0, 0, 0, 0);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 30, 160, 220));
    EXPECT_EQ(SDL_SaveBMP(picture, path.c_str()), 0);
    SDL_FreeSurface(picture);
}

void Place(const BadImage& bad, const FixtureDir& fixture, const std::string& path) {
    const std::string target = fixture.Path(path);
    const Size size = bad.fixedSize ? Size{1, 1} : RealSize(path);
    switch (bad.content) {
    case Content::None:
        break;
    case Content::Empty:
        WriteBytes(target, "");
        break;
    case Content::Truncated: {
        WritePng(target, size.width, size.height, PngLayout::Rgb, Stripes);
        const std::string whole = ReadBytes(target);
        WriteBytes(target, whole.substr(0, whole.size() / 2));
        break;
    }
    case Content::RandomBytes: {
        std::mt19937 random(static_cast<unsigned>(std::hash<std::string>()(path)));
        std::string bytes(kRandomBytes, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        WriteBytes(target, bytes);
        break;
    }
    case Content::Bmp:
    case Content::Png: {
        // Many pictures share a size: each picture of a kind and size is written once and copied.
        static std::map<std::tuple<const BadImage*, int, int>, std::string> written;
        const auto key = std::make_tuple(&bad, size.width, size.height);
        const auto found = written.find(key);
        if (found != written.end() && std::filesystem::exists(found->second)) {
            std::filesystem::copy_file(found->second, target);
            break;
        }
        if (bad.content == Content::Bmp)
            WriteBmp(target, size);
        else
            WritePng(target, size.width, size.height, bad.layout, Stripes);
        written[key] = target;
        break;
    }
    }
}

// The show's scenes, watched, on the virtual clock, in a fixture directory.
class BadData : public ::testing::Test {
protected:
    // Initialises the scenes; returns what they printed.
    std::string Init(std::vector<CPart*> parts) {
        show.parts = std::move(parts);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(InitScenes(show)) << "every scene's Init succeeds whatever its pictures";
        return testing::internal::GetCapturedStdout();
    }
    void TearDown() override { ReleaseScenes(show); }

    FixtureDir fixture;
    VirtualTime virtualTime;
    std::vector<SceneCalls> calls;
    Show show;
};

class BadImages : public BadData, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadImages, EveryPictureOfTheShowAtOnce) {
    const BadImage& bad = GetParam();
    for (const std::string& path : ShowImagePaths())
        Place(bad, fixture, path);
    const std::string printed = Init(CreateWatchedScenes(TestScreen(), calls));
    EXPECT_EQ(printed, bad.reported ? MessagesForUndecodableImages(ShowImageLoads()) : "");

    if (!bad.wholeShow) {
        SampleEveryScene(show);
        return;
    }
    BeginShow(show);
    const int ticks = PlayWithStalls(show);
    ASSERT_TRUE(show.quit) << "the show did not end within " << ticks << " ticks";
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_TRUE(calls[i].start == 1 && calls[i].stop == 1) << "scene " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, BadImages, ::testing::ValuesIn(kBadImages),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int kHugeSide = 8192;

// One 8192x8192 picture, written once per machine (it takes seconds) and copied where it is needed.
const std::string& HugePicture() {
    static const std::string path = [] {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "show-huge-picture.png";
        if (!std::filesystem::exists(file)) {
            // Written aside and renamed, so that a test running beside this one never reads half a file.
            const std::string aside = file.string() + "." + std::to_string(getpid());
            WritePng(aside, kHugeSide, kHugeSide, PngLayout::Rgb, [](int, int) {
                return Rgba{40, 90, 200, 255};
            });
            std::filesystem::rename(aside, file);
        }
        return file.string();
    }();
    return path;
}

class HugeImage : public BadData, public ::testing::WithParamInterface<int> {};

// One scene at a time, its first picture huge and the others missing: every scene's images would not fit in
// memory together at this size.
TEST_P(HugeImage, FirstPictureOfEveryScene) {
    const int scene = GetParam();
    std::vector<ImageLoad> loads;
    for (const ImageLoad& load : ShowImageLoads())
        if (load.scene == scene)
            loads.push_back(load);
    ASSERT_FALSE(loads.empty()) << "the scene loads no picture";
    const std::string huge = loads.front().path;
    std::filesystem::copy_file(HugePicture(), fixture.Path(huge));

    calls.resize(1);
    const std::string printed = Init({new WatchedPart(kSceneTable[scene](TestScreen()), calls[0])});
    std::vector<ImageLoad> missing;
    for (const ImageLoad& load : loads)
        if (load.path != huge)
            missing.push_back(load);
    EXPECT_EQ(printed, MessagesForUndecodableImages(missing)) << "the huge picture loads";
    SampleEveryScene(show, 1); // each frame draws the huge picture: a frame before a stall and one after
}

INSTANTIATE_TEST_SUITE_P(Scene, HugeImage, ::testing::Range(0, static_cast<int>(kSceneTable.size())));

} // namespace
