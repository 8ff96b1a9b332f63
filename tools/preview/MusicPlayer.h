#pragma once

#include <SDL_mixer.h>

#include <cstdint>

// The show's music as the preview plays it: the whole track decoded into memory, as the show holds it, and
// played from any show time to the sample. The mixer must be open.
class MusicPlayer {
public:
    MusicPlayer() = default;
    ~MusicPlayer(); // halts and frees the track
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Decodes the track at `path` in place of the one held; when it cannot be read, says so as the show does
    // ("Unable to load music") and plays nothing until a good track is loaded.
    bool Load(const char* path);
    // Plays from the sample at `seconds` of show time (the track's start is the show's start).
    void PlayFrom(double seconds);
    void Halt();

    // The first sample frame played by the last PlayFrom (one frame: a sample per channel); -1 when silent.
    int64_t StartFrame() const { return startFrame; }
    // Sample frames per second, and the bytes of one, as the mixer plays them.
    struct Format {
        int framesPerSecond;
        int frameBytes;
    };
    static Format MixerFormat();

private:
    Mix_Chunk* track = nullptr; // owned
    Mix_Chunk* tail = nullptr;  // the track from the start point on: its samples are the track's
    int64_t startFrame = -1;
};
