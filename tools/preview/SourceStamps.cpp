/*
 * Records the state of source trees and tells which files differ between two records. TakeStamps
 * walks the folders and ChangedSince compares two such maps by path, so both must come from roots
 * spelled alike. WriteStamps and ReadStamps carry a map from one process to another as text, one
 * file per line.
 */
#include "SourceStamps.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

Stamp StampFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {-1, -1};
    // Seconds and nanoseconds join in one count: 12 s and 5 ns give 12000000005.
    return {status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec, status.st_size};
}

Stamps TakeStamps(const std::vector<std::string>& roots) {
    Stamps stamps;
    for (const std::string& root : roots) {
        std::error_code failure;
        for (const auto& entry : fs::recursive_directory_iterator(root, failure)) {
            const std::string path = entry.path().string();
            const Stamp stamp = entry.is_regular_file(failure) ? StampFile(path) : Stamp{-1, -1};
            // Folders are left out here, and so is a file that vanished between the listing and
            // its stat.
            if (stamp.first >= 0)
                stamps[path] = stamp;
        }
    }
    return stamps;
}

std::set<std::string> ChangedSince(const Stamps& before, const Stamps& now) {
    std::set<std::string> changed;
    for (const auto& [path, stamp] : now) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != stamp)
            changed.insert(path);
    }
    // The first pass sees only files in `now`; this one adds the removed. From {a, b} to {a, c}
    // with a unchanged, the result is {b, c}.
    for (const auto& [path, stamp] : before)
        if (!now.count(path))
            changed.insert(path);
    return changed;
}

bool WriteStamps(const std::string& path, const Stamps& stamps) {
    // Written aside and renamed into place: a preview that starts meanwhile reads the old set or the new.
    const std::string written = path + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        for (const auto& [file, stamp] : stamps)
            out << stamp.first << ' ' << stamp.second << ' ' << file << '\n';
        if (!out.flush())
            return false;
    }
    return std::rename(written.c_str(), path.c_str()) == 0;
}

bool ReadStamps(const std::string& path, Stamps& stamps) {
    std::ifstream in(path);
    if (!in)
        return false;
    Stamp stamp;
    // The path comes last and is read to the end of the line, so it may hold spaces.
    for (std::string file; in >> stamp.first >> stamp.second && std::getline(in >> std::ws, file);)
        stamps[file] = stamp;
    return true;
}
