#include "DataWatch.h"

#include "driver/EventWait.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

// A file is done once it is closed after writing or renamed into place (an editor's safe save); a removed
// file is a missing picture.
constexpr uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
// A tool that writes many files (the picture generator) writes them within this many milliseconds of each
// other: they are reloaded together.
constexpr int kSettleMs = 30;

void PostDataChanged() {
    SDL_Event event{};
    event.type = kDataChangedEvent;
    SDL_PushEvent(&event);
    WakeEventWait();
}

} // namespace

DataWatch::DataWatch(const std::string& directory) {
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stopping = eventfd(0, EFD_CLOEXEC);
    if (notify < 0 || stopping < 0) {
        std::printf("show-preview: cannot watch %s for changes: %s\n", directory.c_str(),
                    std::strerror(errno));
        return;
    }
    std::error_code failure;
    std::vector<std::string> watched = {directory};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, failure))
        if (entry.is_directory())
            watched.push_back(entry.path().string());
    for (const std::string& path : watched) {
        const int watch = inotify_add_watch(notify, path.c_str(), kChanges);
        if (watch >= 0)
            directories[watch] = path;
    }
    thread = std::thread([this] { Run(); });
}

DataWatch::~DataWatch() {
    if (thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopping, &one, sizeof one);
        thread.join();
    }
    if (notify >= 0)
        close(notify);
    if (stopping >= 0)
        close(stopping);
}

std::set<std::string> DataWatch::TakeChanges() {
    std::set<std::string> taken;
    std::lock_guard<std::mutex> lock(mutex);
    taken.swap(changes);
    return taken;
}

void DataWatch::ReadChanges() {
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t got;
    while ((got = read(notify, buffer, sizeof buffer)) > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        for (ssize_t at = 0; at < got;) {
            const auto* change = reinterpret_cast<const inotify_event*>(buffer + at);
            const auto directory = directories.find(change->wd);
            if (change->len > 0 && directory != directories.end())
                changes.insert(directory->second + "/" + change->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
        }
    }
}

void DataWatch::Run() {
    pollfd waits[2] = {{notify, POLLIN, 0}, {stopping, POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents)
            return;
        if (!(waits[0].revents & POLLIN))
            continue;
        // More of the burst may follow: taken until the directory has been quiet for a moment.
        do
            ReadChanges();
        while (poll(waits, 1, kSettleMs) > 0);
        PostDataChanged();
    }
}
