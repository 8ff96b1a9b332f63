#pragma once

#include "SourceStamps.h"

#include <SDL.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Posted (no data) when files under the watched directories have changed; TakeChanges says which. It only
// wakes the event loop: a full queue may drop it, never the changes, which wait for TakeChanges.
constexpr Uint8 kDataChangedEvent = SDL_USEREVENT + 1;

// Watches directories and their subdirectories, those made later too, for files written, moved in or
// removed, on a thread of its own that posts kDataChangedEvent once a burst of changes has settled. Nothing
// is lost silently: when the kernel's change queue overflows, it says so once and looks through every file
// for changes; a directory that cannot be watched it says so for, and looks through every second.
class DataWatch {
public:
    explicit DataWatch(const std::string& directory) : DataWatch(std::vector<std::string>{directory}) {}
    explicit DataWatch(const std::vector<std::string>& directories); // says so when it cannot watch at all
    ~DataWatch();
    DataWatch(const DataWatch&) = delete;
    DataWatch& operator=(const DataWatch&) = delete;

    // The paths ("data/mushroom/bg1.png", under the directory as it was named) changed since the last call.
    std::set<std::string> TakeChanges();
    // Files under `roots` that differ from `earlier` count as changed too: saves made before the watch began,
    // against what the code on screen was built from.
    void ChangedSince(const Stamps& earlier, const std::vector<std::string>& roots);

private:
    void Run();
    void ReadChanges();                                  // takes what the kernel reported
    void Watch(const std::string& directory, bool made); // and its subdirectories; a new one's files changed
    void Rescan();                                       // every file compared with what was seen before
    void Changed(const std::string& path);               // under the mutex

    std::vector<std::string> roots;
    int notify = -1;                        // the kernel's change notifications
    int stopping = -1;                      // readable once the thread is to end
    std::map<int, std::string> directories; // watch -> the directory's path
    std::set<std::string> unwatched;        // directories looked through every second instead
    bool overflowSaid = false;
    Stamps seen; // every file as last seen
    std::mutex mutex;
    std::set<std::string> changes; // under the mutex
    std::thread thread;
};
