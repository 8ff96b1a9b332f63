#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The seconds over the flash limit, and near it, from the last `make flashcheck` (tools/flashes/marks.py).
inline constexpr const char* kFlashMarksPath = "out/flashes.marks";

struct FlashMark {
    bool over = false; // over the limit; else near it
    int firstTick = 0; // the ticks that end such a second
    int lastTick = 0;
    int scene = 0;
};

// The marks that still hold: those of scenes every picture of which is the one checked (the same CRC-32 of
// its bytes). `loads(scene, path)` says whether a scene loads the picture at `path`. None, silently, when
// the check has not been run; none, with a message, when its file cannot be read.
std::vector<FlashMark>
CurrentFlashMarks(const std::string& path,
                  const std::function<bool(int scene, const std::string& picture)>& loads);

// The CRC-32 of the file's bytes, as zlib computes it; false when it cannot be read.
bool FileCrc32(const std::string& path, uint32_t& crc);
