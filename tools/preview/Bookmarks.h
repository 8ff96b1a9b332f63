#pragma once

#include <map>
#include <string>

// Ticks the maker marked, with a label each, kept in a text file in the tree (a tick and its label a line) so
// that they outlast the preview and can be committed.
inline constexpr const char* kBookmarksPath = "tools/preview/bookmarks.txt";

class Bookmarks {
public:
    explicit Bookmarks(std::string path) : path(std::move(path)) {}

    // Reads the file; none when it is missing. False, with the reason, when a line is not a tick and a label
    // (a merge's conflict markers, say): then none are kept and the file is never written over.
    bool Read(std::string& error);
    // Sets a bookmark at `tick`, or clears the one there, and writes the file; false, with the reason, when
    // it cannot or when the file could not be read.
    bool Toggle(int tick, const std::string& label, std::string& error);
    int Next(int tick) const;     // the first bookmark after `tick`, 0 when none
    int Previous(int tick) const; // the last one before it, 0 when none
    const std::map<int, std::string>& All() const { return marks; }

private:
    std::string path;
    std::map<int, std::string> marks;
    std::string unreadable; // why the file could not be read; empty when it was
};
