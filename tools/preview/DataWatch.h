#pragma once

#include <SDL.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Posted (no data) when files under the watched directory have changed; TakeChanges says which.
constexpr Uint8 kDataChangedEvent = SDL_USEREVENT + 1;

// Watches a directory and its subdirectories for files written, moved in or removed, on a thread of its own
// that posts kDataChangedEvent once a burst of changes has settled.
class DataWatch {
public:
    explicit DataWatch(const std::string& directory); // says so, and watches nothing, when it cannot watch
    ~DataWatch();
    DataWatch(const DataWatch&) = delete;
    DataWatch& operator=(const DataWatch&) = delete;

    // The paths ("data/mushroom/bg1.png", under the directory as it was named) changed since the last call.
    std::set<std::string> TakeChanges();

private:
    void Run();
    void ReadChanges(); // takes what the kernel reported

    int notify = -1;                        // the kernel's change notifications
    int stopping = -1;                      // readable once the thread is to end
    std::map<int, std::string> directories; // watch -> the directory's path
    std::mutex mutex;
    std::set<std::string> changes; // under the mutex
    std::thread thread;
};
