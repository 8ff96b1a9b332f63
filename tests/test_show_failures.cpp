// The show as a user runs it, when something it needs is bad or absent: the music, the audio device, the
// display, the pictures.

#include "GlTestEnv.h"
#include "ShowImages.h"
#include "ShowProcess.h"
#include "driver/Show.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Starts the show as a separate process over a directory of prepared files and judges it by exit
// status and output. Each test makes its FixtureDir, places the files and only then constructs the
// ShowProcess, so that the fault is there before start-up. Music and picture faults come from
// tables whose entries carry the function that plants them; the display and audio faults go in
// through the process's environment.
constexpr const char* kCleanEnd = "Exited cleanly\n";

// The temporary stream closes at the end of the statement, so the file is complete before the show
// starts. An empty string still creates a file of length zero, which separates the Empty case from
// Missing.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct BadMusic {
    const char* name;
    void (*place)(const FixtureDir& fixture);
};

const BadMusic kBadMusic[] = {
    {"Missing", [](const FixtureDir&) {}},
    {"Empty", [](const FixtureDir& f) { WriteBytes(f.Path(kMusicPath), ""); }},
    {"CutInItsHeaders",
     [](const FixtureDir& f) {
         WriteBytes(f.Path(kMusicPath), ReadBytes(TEST_FIXTURES "/short.ogg").substr(0, 100));
     }},
    {"CutInHalf",
     [](const FixtureDir& f) {
         const std::string whole = ReadBytes(TEST_FIXTURES "/short.ogg");
         WriteBytes(f.Path(kMusicPath), whole.substr(0, whole.size() / 2));
     }},
    {"RandomBytes",
     [](const FixtureDir& f) {
         std::string bytes(4096, '\0');
         // The bytes look irregular but are the same on every run: each keeps bits 13 to 20 of the
         // product, so i = 0 gives 0 and i = 1 gives 324027, cut to 187.
         for (size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(i * 2654435761u >> 13);
         WriteBytes(f.Path(kMusicPath), bytes);
     }},
    {"PictureUnderItsName",
     [](const FixtureDir& f) {
         WriteSolidPng(f.Path(kMusicPath), 8, 8, {1, 2, 3, 255});
     }},
};

void PrintTo(const BadMusic& bad, std::ostream* out) {
    *out << bad.name;
}

class MusicFile : public ::testing::TestWithParam<BadMusic> {};

TEST_P(MusicFile, StopsStartUpBeforeAnyVideoMode) {
    FixtureDir fixture;
    GetParam().place(fixture);
    ShowProcess show;
    EXPECT_EQ(show.Wait(), 1);
    EXPECT_EQ(show.Output(), "Unable to load music\n");
}

INSTANTIATE_TEST_SUITE_P(Table, MusicFile, ::testing::ValuesIn(kBadMusic),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowFailures, NoDisplayStopsStartUp) {
    FixtureDir fixture;
    // With good music in place, start-up gets past the check that the MusicFile cases stop at.
    PlaceMusic(fixture);
    ShowProcess show({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(show.Wait(), 1);
    EXPECT_EQ(show.Output(), "Unable to init SDL: No available video device\n");
}

TEST(ShowFailures, NoAudioDeviceStopsStartUpWithTheReason) {
    FixtureDir fixture;
    PlaceMusic(fixture);
    // The sound library with a configuration that names no device at all.
    WriteBytes(fixture.Path("alsa.conf"), "");
    ShowProcess show({"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + fixture.Path("alsa.conf")});
    EXPECT_EQ(show.Wait(), 1);
    const std::string out = show.Output();
    const std::string prefix = "Mix_OpenAudio error: ";
    EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
    // The 1 stands for the closing newline: the prefix has 21 characters, so an output of 22 would
    // carry no reason.
    EXPECT_GT(out.size(), prefix.size() + 1) << "the library's reason follows";
}

// The real show with every picture bad, ended by Escape once its window is up.
struct BadPictures {
    const char* name;
    void (*place)(const std::string& path);
    // Whether messages about the pictures are expected; false for a file that is a proper picture
    // of an unusual size and format.
    bool reported;
};

const BadPictures kBadPictures[] = {
    {"RandomBytes",
     [](const std::string& path) { WriteBytes(path, std::string(512, '\x5a') + "not a picture"); }, true},
    {"OnePixelGrey",
     [](const std::string& path) {
         WritePng(path, 1, 1, PngLayout::Grey, [](int, int) { return Rgba{128, 128, 128, 255}; });
     },
     false},
};

void PrintTo(const BadPictures& bad, std::ostream* out) {
    *out << bad.name;
}

class ShowPictures : public ::testing::TestWithParam<BadPictures> {};

TEST_P(ShowPictures, AreReportedAndTheShowStillEndsCleanly) {
    FixtureDir fixture;
    PlaceMusic(fixture);
    for (const std::string& path : ShowImagePaths())
        GetParam().place(fixture.Path(path));
    ShowProcess show;
    EXPECT_TRUE(PressEscapeWhenShown(show)) << show.Output();
    EXPECT_EQ(show.Wait(), 0);
    const std::string messages = GetParam().reported ? MessagesForUndecodableImages(ShowImageLoads()) : "";
    // Comparing the whole output also catches a stray or repeated message, and holds the picture
    // messages to come before the closing line.
    EXPECT_EQ(show.Output(), messages + kCleanEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, ShowPictures, ::testing::ValuesIn(kBadPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
