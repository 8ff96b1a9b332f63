#pragma once

#include "MusicPlayer.h"
#include "Preview.h"

#include "driver/TickSource.h"

// Playing in real time: the show's own tick source posts a tick every 33 ms from the moment of Start, and
// the music plays from the same moment, so the frame on screen and the music keep the show's time together.
class RealTimePlayback : public Playback {
public:
    explicit RealTimePlayback(MusicPlayer* music) : music(music) {} // no music: silent
    ~RealTimePlayback() override { Stop(); }

    void Start(double seconds, bool withMusic) override;
    void Stop() override;

private:
    TickSource ticks;
    MusicPlayer* music;
};
