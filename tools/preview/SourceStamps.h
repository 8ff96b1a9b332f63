#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Every file under some folders with its time of change (ns) and size, as a build found them: what it read.
// A file whose stamp differs from the one taken before a build was saved during it or after it, and the
// build's output may not hold it.
using Stamp = std::pair<int64_t, int64_t>;
using Stamps = std::map<std::string, Stamp>;

Stamp StampFile(const std::string& path); // {-1, -1} for a file that is not there
Stamps TakeStamps(const std::vector<std::string>& roots);
// The files changed, made or removed from `before` to `now`.
std::set<std::string> ChangedSince(const Stamps& before, const Stamps& now);

// One file of a session keeps the stamps that the code on screen was built from, for the preview that starts
// next in its place (after a build of the program, a crash or a hang): it looks for saves against them, not
// against what it finds at its start.
bool WriteStamps(const std::string& path, const Stamps& stamps);
bool ReadStamps(const std::string& path, Stamps& stamps); // false when there is no such file
