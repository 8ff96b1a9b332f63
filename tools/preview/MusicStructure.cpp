/*
 * Parses the score's structure file and tells whether a tick falls on its bars or accents.
 * ReadMusicStructure feeds the lines one by one to ReadLine, which picks a list by the line's
 * first word and appends to it. A failure stops the reading, and its reason gets the path and, for
 * a bad line, its number in front. The caller's structure is filled only once the whole file has
 * passed.
 */
#include "MusicStructure.h"

#include "driver/ShowTime.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr double kLongestShowSeconds = 24 * 60 * 60;

bool IsShowTime(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestShowSeconds;
}

bool NearAny(const std::vector<double>& times, double seconds, double reach) {
    return std::any_of(times.begin(), times.end(),
                       [&](double at) { return std::fabs(at - seconds) <= reach; });
}

// One line of the file into `structure`; false with the reason.
bool ReadLine(const std::string& line, MusicStructure& structure, std::string& error) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "section") {
        MusicSection section;
        // std::ws drops the blanks before the name and getline takes the rest, spaces included:
        // `section 12.5 120 Slow part` gives the name "Slow part".
        words >> section.start >> section.beatsPerMinute >> std::ws;
        std::getline(words, section.name);
        // Written as !(x > 0), the tempo test refuses NaN as well as zero and below.
        if (!words.eof() || words.fail() || !IsShowTime(section.start) || !(section.beatsPerMinute > 0) ||
            section.name.empty()) {
            error = "a section needs its start, its tempo and its name";
            return false;
        }
        structure.sections.push_back(section);
        return true;
    }
    if (kind == "bar" || kind == "accent") {
        double seconds = -1;
        words >> seconds;
        // Blanks may follow the time but not another word: `bar 12.5 13` is refused.
        if (words.fail() || !(words >> std::ws).eof() || !IsShowTime(seconds)) {
            error = (kind == "bar" ? "a " : "an ") + kind + " needs one time in seconds";
            return false;
        }
        if (kind == "bar" && structure.sections.empty()) {
            error = "a bar before any section";
            return false;
        }
        (kind == "bar" ? structure.bars : structure.accents).push_back(seconds);
        return true;
    }
    if (kind == "loudness") {
        for (float db = 0; words >> db;) {
            if (!std::isfinite(db) || db > 0) {
                error = "a loudness above full scale";
                return false;
            }
            structure.loudness.push_back(db);
        }
        // A word such as `x` ends the loop short of the line's end and leaves eof unset; running
        // out of numbers sets it.
        if (!words.eof()) {
            error = "a loudness that is not a number";
            return false;
        }
        return true;
    }
    error = kind.empty() ? "an empty line" : "unknown item '" + kind + "'";
    return false;
}

} // namespace

bool MusicStructure::OnTheMusic(int tick) const {
    const double seconds = TickSeconds(tick);
    // The extra microsecond keeps a time exactly one tick away within reach when rounding makes
    // the difference slightly larger.
    const double reach = TickSeconds(1) + 1e-6;
    return NearAny(bars, seconds, reach) || NearAny(accents, seconds, reach);
}

bool ReadMusicStructure(const std::string& path, int ticks, MusicStructure& structure, std::string& error) {
    structure = {};
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    MusicStructure read;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // An empty line with more text after it goes on to ReadLine and is refused.
        if (line.empty() && in.peek() == std::char_traits<char>::eof())
            break; // a blank line at the end, as an editor may leave
        if (!ReadLine(line, read, error)) {
            error = path + ": line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (read.sections.empty() || read.loudness.empty()) {
        error = path + ": " + (read.sections.empty() ? "no sections" : "no loudness");
        return false;
    }
    // One value per tick is needed: for 3000 ticks, 2999 values are refused, while a longer list
    // is kept whole.
    if (static_cast<int>(read.loudness.size()) < ticks) {
        error = path + ": cut short: the loudness covers " + std::to_string(read.loudness.size()) +
                " of the show's " + std::to_string(ticks) + " ticks";
        return false;
    }
    structure = std::move(read);
    return true;
}
