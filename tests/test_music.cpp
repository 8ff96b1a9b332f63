// The committed soundtrack: an Ogg Vorbis stream at 44.1 kHz stereo that the mixer decodes whole into a chunk
// that outlasts the show by a second, with no clipped samples, peaks below -1 dBFS and silence after the
// show.

#include "driver/Show.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
// The show's 5053 ticks of 33 ms (tools/music/timeline.py); after them the track is silent for at least a
// second (the decoder may smear the last fade over a few milliseconds).
constexpr double kShowSeconds = 5053 * 0.033;
constexpr double kTailSeconds = 1.0;
constexpr double kDecoderSmearSeconds = 0.05;
constexpr long kMaxFileBytes = 4L * 1024 * 1024;
// -1 dBFS: a sample above it would put the true peak above -1 dBTP as well.
const int kPeakLimit = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20.0));
// Vorbis decodes digital silence to within a few steps of zero.
constexpr int kSilenceLimit = 8;
// The track as a whole is music, not near-silence: RMS above -30 dBFS.
const double kMinRms = 32767 * std::pow(10.0, -30.0 / 20.0);

std::string TrackPath() {
    return std::string(SHOW_SOURCE_DIR) + "/" + kMusicPath;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MusicTrack : public ::testing::Test {
protected:
    // Decodes the track once for all tests, as the show does at start-up.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_GE(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kChunkSize), 0) << Mix_GetError();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(TrackPath().c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* begin = reinterpret_cast<const int16_t*>(chunk->abuf);
        samples.assign(begin, begin + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static double Seconds() { return static_cast<double>(samples.size()) / kChannels / kRate; }

    static std::vector<int16_t> samples; // interleaved left, right
};

std::vector<int16_t> MusicTrack::samples;

} // namespace

// The identification header of the first page: the file itself is 44.1 kHz stereo Vorbis, not something the
// mixer converted.
TEST(MusicFile, IsVorbisAt44100HzStereoAndSmall) {
    const std::vector<unsigned char> bytes = ReadFile(TrackPath());
    ASSERT_GT(bytes.size(), 58u) << TrackPath();
    EXPECT_LT(static_cast<long>(bytes.size()), kMaxFileBytes);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    const size_t segments = bytes[26];
    const size_t packet = 27 + segments;
    ASSERT_EQ(std::string(bytes.begin() + packet, bytes.begin() + packet + 7), "\x01vorbis");
    const unsigned char* header = bytes.data() + packet + 7;
    const uint32_t rate =
        header[5] | header[6] << 8 | header[7] << 16 | static_cast<uint32_t>(header[8]) << 24;
    EXPECT_EQ(header[4], kChannels);
    EXPECT_EQ(rate, static_cast<uint32_t>(kRate));
}

TEST_F(MusicTrack, OutlastsTheShowByASecond) {
    ASSERT_FALSE(samples.empty());
    EXPECT_GE(Seconds(), kShowSeconds + kTailSeconds);
}

TEST_F(MusicTrack, HasNoClippingAndPeaksBelowMinusOneDecibel) {
    ASSERT_FALSE(samples.empty());
    int peak = 0;
    double power = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        power += static_cast<double>(s) * s;
    }
    EXPECT_LE(peak, kPeakLimit);
    EXPECT_GT(std::sqrt(power / samples.size()), kMinRms);
}

TEST_F(MusicTrack, IsSilentAfterTheShow) {
    const size_t showEnd = static_cast<size_t>((kShowSeconds + kDecoderSmearSeconds) * kRate) * kChannels;
    ASSERT_LT(showEnd, samples.size());
    const auto loudest = std::max_element(samples.begin() + showEnd, samples.end(), [](int16_t a, int16_t b) {
        return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
    });
    EXPECT_LE(std::abs(static_cast<int>(*loudest)), kSilenceLimit);
}
