// show-preview-bench: how long the preview takes, per scene, to put a frame on screen after a step one tick
// on, a step one tick back, and a picture written anew. Run from the directory that holds data/; it works on
// a copy, in the real preview's transport and HUD, with the file watch and without sound.

#include "DataWatch.h"
#include "Preview.h"
#include "RenderScreen.h"
#include "Summary.h"

#include "driver/HeapSettings.h"

#include <GL/gl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStepsPerScene = 10;  // each way, at ticks spread over the scene
constexpr int kReloadsPerScene = 3; // of one picture that the scene loads
constexpr auto kReloadWait = std::chrono::seconds(10);

class Silent : public Playback {
public:
    void Start(double) override {}
    void Stop() override {}
};

double MillisSince(Clock::time_point start) {
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

SDL_Event KeyDown(SDLKey sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

double TimedKey(Preview& preview, SDLKey sym) {
    const Clock::time_point start = Clock::now();
    preview.HandleEvent(KeyDown(sym));
    return MillisSince(start);
}

// The first picture under data/ that the scene loads; empty when it loads none.
std::string PictureOf(PreviewShow& show, int scene) {
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator("data"))
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    for (const fs::path& picture : pictures)
        if (show.Loads(scene, picture.string()))
            return picture.string();
    return "";
}

// From the moment the picture's file is closed, written anew with the same bytes, to its frame on screen.
double TimedReload(Preview& preview, DataWatch& watch, const std::string& picture) {
    std::string bytes;
    {
        std::ifstream in(picture, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Clock::time_point written;
    {
        std::ofstream out(picture, std::ios::binary);
        out << bytes;
        out.close();
        written = Clock::now();
    }
    const Clock::time_point deadline = written + kReloadWait;
    while (Clock::now() < deadline) {
        SDL_Event event;
        if (SDL_PollEvent(&event) && event.type == kDataChangedEvent) {
            preview.Reload(watch.TakeChanges());
            return MillisSince(written);
        }
        SDL_Delay(1);
    }
    return -1;
}

void PrintRow(const char* what, const std::vector<double>& times) {
    const Summary summary = Summarise(times);
    std::printf("  %-8s %8.1f %8.1f %8.1f", what, summary.median, summary.p95, summary.max);
}

} // namespace

int main() {
    KeepFreedMemoryForReuse();
    const fs::path work = fs::temp_directory_path() / ("show-preview-bench." + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy("data", work / "data", fs::copy_options::recursive);
    fs::current_path(work);

    SDL_Surface* screen = OpenRenderScreen();
    if (!screen || TTF_Init() != 0)
        return 1;
    PreviewShow show(screen);
    if (!show.Init())
        return 1;
    Silent playback;
    Preview preview(show, playback);
    DataWatch watch("data");
    preview.Begin(1, true);

    std::printf("ms from the key or the file's write to the frame on screen (median, p95, max)\n");
    std::printf("%-5s %-12s %-34s %-34s %s\n", "scene", "class", "step on", "step back", "picture reloaded");
    std::vector<double> allOn, allBack, allReloads;
    for (int scene = 0; scene < show.SceneCount(); ++scene) {
        std::vector<double> on, back, reloads;
        const int first = show.FirstTick(scene), span = show.LastTick(scene) - first;
        for (int i = 0; i < kStepsPerScene; ++i) {
            show.Seek(first + span * i / kStepsPerScene + 1, [] {});
            on.push_back(TimedKey(preview, SDLK_PERIOD));
            back.push_back(TimedKey(preview, SDLK_COMMA));
        }
        const std::string picture = PictureOf(show, scene);
        for (int i = 0; i < kReloadsPerScene && !picture.empty(); ++i) {
            show.Seek(first + span / 2, [] {});
            reloads.push_back(TimedReload(preview, watch, picture));
        }
        std::printf("%-5d %-12s", scene, show.SceneName(scene).c_str());
        PrintRow("", on);
        PrintRow("", back);
        PrintRow(picture.c_str(), reloads);
        std::printf("\n");
        allOn.insert(allOn.end(), on.begin(), on.end());
        allBack.insert(allBack.end(), back.begin(), back.end());
        allReloads.insert(allReloads.end(), reloads.begin(), reloads.end());
    }
    std::printf("%-18s", "all");
    PrintRow("", allOn);
    PrintRow("", allBack);
    PrintRow("", allReloads);
    std::printf("\n");
    fs::current_path(work.parent_path());
    fs::remove_all(work);
    return 0;
}
