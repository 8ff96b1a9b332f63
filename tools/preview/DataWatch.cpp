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

namespace fs = std::filesystem;

namespace {

// A file is done once it is closed after writing or renamed into place (an editor's safe save); a removed
// file is a missing picture. A directory made or moved in is watched from then on.
constexpr uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_CREATE;
// A tool that writes many files (the picture generator) writes them within this many milliseconds of each
// other: they are reloaded together.
constexpr int kSettleMs = 30;
constexpr int kRescanMs = 1000; // how often directories that cannot be watched are looked through

void PostDataChanged() {
    SDL_Event event{};
    event.type = kDataChangedEvent;
    SDL_PushEvent(&event);
    WakeEventWait();
}

} // namespace

DataWatch::DataWatch(const std::vector<std::string>& directories) : roots(directories) {
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stopping = eventfd(0, EFD_CLOEXEC);
    if (notify < 0 || stopping < 0) {
        std::printf("show-preview: cannot watch for changes: %s\n", std::strerror(errno));
        return;
    }
    for (const std::string& root : roots)
        Watch(root, false);
    Rescan(); // what there is now, to compare with later
    TakeChanges();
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

void DataWatch::Watch(const std::string& directory, bool made) {
    std::error_code failure;
    std::vector<std::string> found = {directory};
    for (const auto& entry : fs::recursive_directory_iterator(directory, failure))
        if (entry.is_directory())
            found.push_back(entry.path().string());
        else if (made) // written before its directory was watched
            Changed(entry.path().string());
    for (const std::string& path : found) {
        const int watch = inotify_add_watch(notify, path.c_str(), kChanges | IN_ONLYDIR);
        if (watch >= 0) {
            directories[watch] = path;
            unwatched.erase(path);
        } else if (errno != ENOENT && unwatched.insert(path).second) {
            std::printf("show-preview: cannot watch %s for changes (%s): looking through it every second\n",
                        path.c_str(), std::strerror(errno));
            std::fflush(stdout);
        }
    }
}

void DataWatch::ChangedSince(const Stamps& earlier, const std::vector<std::string>& roots) {
    const std::set<std::string> changed = ::ChangedSince(earlier, TakeStamps(roots));
    if (changed.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        changes.insert(changed.begin(), changed.end());
    }
    PostDataChanged();
}

void DataWatch::Changed(const std::string& path) {
    const Stamp stamp = StampFile(path);
    std::lock_guard<std::mutex> lock(mutex);
    seen[path] = stamp;
    changes.insert(path);
}

void DataWatch::Rescan() {
    Stamps now = TakeStamps(roots);
    std::lock_guard<std::mutex> lock(mutex);
    Stamps known; // a file removed since its change was seen is no change again
    for (const auto& [path, stamp] : seen)
        if (stamp.first >= 0)
            known[path] = stamp;
    const std::set<std::string> changed = ::ChangedSince(known, now);
    changes.insert(changed.begin(), changed.end());
    seen = std::move(now);
}

void DataWatch::ReadChanges() {
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t got;
    while ((got = read(notify, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* change = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
            if (change->mask & IN_Q_OVERFLOW) {
                if (!overflowSaid)
                    std::printf("show-preview: too many changes at once for the watch: looking through every "
                                "file for them\n");
                std::fflush(stdout);
                overflowSaid = true;
                for (const std::string& root : roots)
                    Watch(root, false);
                Rescan();
                continue;
            }
            const auto directory = directories.find(change->wd);
            if (change->len == 0 || directory == directories.end())
                continue;
            const std::string path = directory->second + "/" + change->name;
            if (change->mask & IN_ISDIR) {
                if (change->mask & (IN_CREATE | IN_MOVED_TO))
                    Watch(path, true);
            } else if (!(change->mask & IN_CREATE)) {
                Changed(path);
            }
        }
    }
}

void DataWatch::Run() {
    pollfd waits[2] = {{notify, POLLIN, 0}, {stopping, POLLIN, 0}};
    for (;;) {
        const int ready = poll(waits, 2, unwatched.empty() ? -1 : kRescanMs);
        if (ready < 0 && errno != EINTR)
            return;
        if (waits[1].revents)
            return;
        if (ready == 0) {
            for (const std::string& root : roots)
                Watch(root, false);
            Rescan();
            bool any;
            {
                std::lock_guard<std::mutex> lock(mutex);
                any = !changes.empty();
            }
            if (any)
                PostDataChanged();
            continue;
        }
        if (!(waits[0].revents & POLLIN))
            continue;
        // More of the burst may follow: taken until the directory has been quiet for a moment.
        do
            ReadChanges();
        while (poll(waits, 1, kSettleMs) > 0);
        PostDataChanged();
    }
}
