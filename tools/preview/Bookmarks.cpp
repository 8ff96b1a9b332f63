/*
 * Keeps labelled ticks in an ordered map and mirrors them in a text file. Read fills the map and
 * Toggle rewrites the whole file from it, so Read has to come first or the marks already saved are
 * lost. A failed Read leaves its reason in `unreadable`, which makes Toggle refuse from then on.
 */
#include "Bookmarks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

bool Bookmarks::Read(std::string& error) {
    marks.clear();
    unreadable.clear();
    if (!std::filesystem::exists(path))
        return true;
    std::ifstream in(path);
    if (!in) {
        error = unreadable = path + ": cannot be read";
        return false;
    }
    std::map<int, std::string> read;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        int tick = 0;
        // Ticks start at 1 because Next and Previous return 0 for none; a blank line fails here
        // too.
        if (!(words >> tick) || tick < 1) {
            error = unreadable = path + ": line " + std::to_string(number) + ": not a tick and a label";
            return false;
        }
        std::getline(words >> std::ws, read[tick]);
    }
    marks = std::move(read);
    return true;
}

bool Bookmarks::Toggle(int tick, const std::string& label, std::string& error) {
    if (!unreadable.empty()) {
        error = unreadable + " (left as it is: mend it and start again)";
        return false;
    }
    if (marks.erase(tick) == 0)
        marks[tick] = label;
    const std::filesystem::path file(path);
    std::error_code made;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), made);
    std::ofstream out(path);
    for (const auto& [at, text] : marks)
        out << at << ' ' << text << '\n';
    if (made || !out.good()) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

int Bookmarks::Next(int tick) const {
    const auto after = marks.upper_bound(tick);
    return after == marks.end() ? 0 : after->first;
}

int Bookmarks::Previous(int tick) const {
    // The first mark at or after `tick`, so the one before it is strictly earlier: with marks 10
    // and 20, 20 gives 10 and 25 gives 20.
    const auto at = marks.lower_bound(tick);
    return at == marks.begin() ? 0 : std::prev(at)->first;
}
