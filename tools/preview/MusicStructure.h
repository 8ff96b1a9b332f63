#pragma once

#include <string>
#include <vector>

// The score's structure beside the track, as `make music` writes it (tools/music/structure.py): its sections
// with their tempo and bars, the hits placed for hand-overs and visible events, and the track's loudness per
// tick. Every time is in seconds of show time.
inline constexpr const char* kMusicStructurePath = "data/muzon_dlya_tarvik.bars";

struct MusicSection {
    double start = 0;
    double beatsPerMinute = 0;
    std::string name;
};

struct MusicStructure {
    std::vector<MusicSection> sections;
    std::vector<double> bars; // every bar's start, in order
    std::vector<double> accents;
    std::vector<float> loudness; // dB of full scale over each tick, from tick 0

    bool Empty() const { return sections.empty() && loudness.empty(); }
    // A cut at `tick` is on the music when it falls within a tick of a bar line or an accent.
    bool OnTheMusic(int tick) const;
};

// Reads the file at `path`; false, with the reason ("data/x.bars: line 4: ..."), when it is missing, cut
// short (its loudness ends before the show's `ticks`) or not in this form, and then `structure` is left
// empty.
bool ReadMusicStructure(const std::string& path, int ticks, MusicStructure& structure, std::string& error);
