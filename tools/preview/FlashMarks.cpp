/*
 * Reads the marks file line by line and drops the marks of scenes whose pictures are no longer
 * those that were checked. Changed pictures and marks are gathered first and matched only after
 * the last line, so the order of lines in the file does not matter. One bad line, even an empty
 * one, discards all the marks.
 */
#include "FlashMarks.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

bool FileCrc32(const std::string& path, uint32_t& crc) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    uLong sum = crc32(0, nullptr, 0);
    char block[1 << 16];
    // The last block is mostly a short one: read() fails on it, yet gcount() still tells of its
    // bytes. A file of 70000 bytes gives 65536 and then 4464.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        sum = crc32(sum, reinterpret_cast<const Bytef*>(block), static_cast<uInt>(in.gcount()));
    crc = static_cast<uint32_t>(sum);
    return true;
}

std::vector<FlashMark>
CurrentFlashMarks(const std::string& path,
                  const std::function<bool(int scene, const std::string& picture)>& loads) {
    if (!std::filesystem::exists(path))
        return {};
    std::ifstream in(path);
    std::vector<FlashMark> marks;
    std::vector<std::string> changed; // pictures not as checked
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        bool read = false;
        if (kind == "picture") {
            std::string crcText, picture;
            words >> crcText >> picture;
            char* end = nullptr;
            const unsigned long checked = std::strtoul(crcText.c_str(), &end, 16);
            // The checksum must be eight characters that strtoul takes whole as hexadecimal.
            read = !words.fail() && crcText.size() == 8 && *end == '\0';
            uint32_t now = 0;
            // A picture that cannot be read counts as changed.
            if (read && (!FileCrc32(picture, now) || now != checked))
                changed.push_back(picture);
        } else if (kind == "over" || kind == "near") {
            FlashMark mark;
            mark.over = kind == "over";
            words >> mark.firstTick >> mark.lastTick >> mark.scene;
            read = !words.fail() && mark.firstTick > 0 && mark.lastTick >= mark.firstTick && mark.scene >= 0;
            marks.push_back(mark);
        }
        if (!read) {
            std::printf("show-preview: no flash marks: %s: line %d is not a picture or a mark\n",
                        path.c_str(), number);
            return {};
        }
    }
    std::set<int> stale;
    // One changed picture is enough to make all the marks of a scene that loads it stale.
    for (const FlashMark& mark : marks)
        for (const std::string& picture : changed)
            if (loads(mark.scene, picture))
                stale.insert(mark.scene);
    std::vector<FlashMark> current;
    for (const FlashMark& mark : marks)
        if (!stale.count(mark.scene))
            current.push_back(mark);
    return current;
}
