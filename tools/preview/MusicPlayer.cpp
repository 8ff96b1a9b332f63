#include "MusicPlayer.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kMusicChannel = 0;

} // namespace

MusicPlayer::~MusicPlayer() {
    Halt();
    if (track)
        Mix_FreeChunk(track);
}

MusicPlayer::Format MusicPlayer::MixerFormat() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return {frequency, channels * (format & 0xFF) / 8}; // the format's low byte counts a sample's bits
}

bool MusicPlayer::Load(const char* path) {
    Halt();
    if (track)
        Mix_FreeChunk(track);
    // The mixer decodes the whole track into memory and closes the stream itself.
    track = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
    if (!track)
        std::puts("Unable to load music");
    return track != nullptr;
}

void MusicPlayer::PlayFrom(double seconds) {
    Halt();
    const Format format = MixerFormat();
    if (!track || format.frameBytes == 0)
        return;
    const int64_t frame = std::llround(seconds * format.framesPerSecond);
    const int64_t offset = frame * format.frameBytes;
    if (offset >= track->alen)
        return;
    // A chunk made over memory that it does not own: freeing it leaves the track's samples alone.
    tail = Mix_QuickLoad_RAW(track->abuf + offset, static_cast<Uint32>(track->alen - offset));
    if (tail && Mix_PlayChannel(kMusicChannel, tail, 0) == kMusicChannel)
        startFrame = frame;
}

void MusicPlayer::Halt() {
    Mix_HaltChannel(kMusicChannel);
    if (tail)
        Mix_FreeChunk(tail);
    tail = nullptr;
    startFrame = -1;
}
