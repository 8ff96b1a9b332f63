// show-preview-bench: how long the preview takes, per scene, to put a frame on screen after a step one tick
// on, a step one tick back, and a picture written anew; what the HUD costs a frame; how soon a drag along
// the timeline shows each new frame. Run from the directory that holds data/; it works on a copy, in the
// real preview's transport and HUD, with the file watch and without sound.

#include "DataWatch.h"
#include "Preview.h"
#include "RealTimePlayback.h"
#include "RenderScreen.h"
#include "Summary.h"

#include "driver/EventWait.h"
#include "driver/HeapSettings.h"
#include "driver/TickCallback.h"

#include <GL/gl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStepsPerScene = 10;  // each way, at ticks spread over the scene
constexpr int kReloadsPerScene = 3; // of one picture that the scene loads
constexpr auto kReloadWait = std::chrono::seconds(10);
constexpr int kPlayedTicks = 60;  // from the middle of each scene
constexpr int kHudRepaints = 100; // each way
constexpr int kDragMoves = 150;   // along the whole timeline

// Real-time ticks without sound, noting when each schedule starts.
class TimedPlayback : public RealTimePlayback {
public:
    TimedPlayback() : RealTimePlayback(nullptr) {}
    void Start(double seconds, bool music) override {
        RealTimePlayback::Start(seconds, music);
        started = Clock::now();
    }
    Clock::time_point started;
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

// Plays `ticks` ticks in real time from the tick on screen: how late each tick's frame starts after its time
// on the schedule that the seek began (ms), as `make ticks` counts it for the show.
std::vector<double> PlayedLateness(Preview& preview, TimedPlayback& playback, int ticks) {
    std::vector<double> late;
    preview.HandleEvent(KeyDown(SDLK_SPACE));
    while (static_cast<int>(late.size()) < ticks) {
        SDL_Event event;
        WaitForEvent(event);
        if (event.type != SDL_USEREVENT)
            continue;
        const auto due =
            playback.started + static_cast<int>(late.size() + 1) * std::chrono::milliseconds(kTickMs);
        late.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        preview.HandleEvent(event);
    }
    preview.HandleEvent(KeyDown(SDLK_SPACE));
    return late;
}

void PrintSummary(const std::vector<double>& times) {
    const Summary summary = Summarise(times);
    std::printf(" %7.1f %7.1f %7.1f", summary.median, summary.p95, summary.max);
}

SDL_Event Pointer(Uint8 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    return event;
}

double ProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The frame on screen shown again (H) without the HUD and with it, in turn: the HUD's own cost is the
// difference of the medians, and of the processor time that this process spent on each (the GL draws in
// it), which a busy machine sways less.
void MeasureHud(Preview& preview, const char* what) {
    std::vector<double> hidden, shown;
    double hiddenCpu = 0, shownCpu = 0;
    for (int i = 0; i < kHudRepaints; ++i) {
        double cpu = ProcessorMs();
        hidden.push_back(TimedKey(preview, SDLK_h));
        hiddenCpu += ProcessorMs() - cpu;
        cpu = ProcessorMs();
        shown.push_back(TimedKey(preview, SDLK_h));
        shownCpu += ProcessorMs() - cpu;
    }
    std::printf("%-28s", what);
    PrintSummary(hidden);
    PrintSummary(shown);
    std::printf("   %5.2f  %5.2f\n", Summarise(shown).median - Summarise(hidden).median,
                (shownCpu - hiddenCpu) / kHudRepaints);
}

// A drag along the whole timeline, from the pointer's move to the new frame on screen.
void MeasureDrag(Preview& preview, PreviewShow& show) {
    const SDL_Rect from = preview.TimelinePoint(1), to = preview.TimelinePoint(show.LastTick());
    std::vector<double> times;
    preview.HandleEvent(Pointer(SDL_MOUSEBUTTONDOWN, from.x, from.y));
    for (int move = 1; move <= kDragMoves; ++move) {
        const Clock::time_point start = Clock::now();
        preview.HandleEvent(Pointer(SDL_MOUSEMOTION, from.x + (to.x - from.x) * move / kDragMoves, from.y));
        times.push_back(MillisSince(start));
    }
    preview.HandleEvent(Pointer(SDL_MOUSEBUTTONUP, to.x, to.y));
    std::printf("%-28s", "a drag: each move's frame");
    PrintSummary(times);
    std::printf("\n");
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
    TimedPlayback playback;
    Preview preview(show, playback);
    DataWatch watch("data");
    preview.Begin(1, true);

    std::printf(
        "ms from the key, or from the picture's file written anew, to the frame on screen; and how late\n"
        "frames start after their ticks when playing from a seek. Median, p95 and max of each.\n\n");
    std::printf("%-5s %-12s %-23s %-23s %-23s %s\n", "scene", "class", "    step one tick on",
                "    step one tick back", "    picture reloaded", "    playing: start after tick");
    std::vector<std::vector<double>> all(4);
    std::vector<std::string> pictures;
    for (int scene = 0; scene < show.SceneCount(); ++scene) {
        std::vector<std::vector<double>> times(4);
        const int first = show.FirstTick(scene), span = show.LastTick(scene) - first;
        for (int i = 0; i < kStepsPerScene; ++i) {
            show.Seek(first + span * i / kStepsPerScene + 1, [] {});
            times[0].push_back(TimedKey(preview, SDLK_PERIOD));
            times[1].push_back(TimedKey(preview, SDLK_COMMA));
        }
        pictures.push_back(PictureOf(show, scene));
        for (int i = 0; i < kReloadsPerScene && !pictures.back().empty(); ++i) {
            show.Seek(first + span / 2, [] {});
            times[2].push_back(TimedReload(preview, watch, pictures.back()));
        }
        show.Seek(first + span / 2, [] {});
        times[3] =
            PlayedLateness(preview, playback, std::min(kPlayedTicks, show.LastTick(scene) - show.Tick()));
        std::printf("%-5d %-12s", scene, show.SceneName(scene).c_str());
        for (int column = 0; column < 4; ++column) {
            PrintSummary(times[column]);
            all[column].insert(all[column].end(), times[column].begin(), times[column].end());
        }
        std::printf("\n");
    }
    std::printf("%-18s", "all");
    for (const auto& times : all)
        PrintSummary(times);
    std::printf("\n\npictures written anew:");
    for (size_t scene = 0; scene < pictures.size(); ++scene)
        std::printf(" %zu %s;", scene, pictures[scene].c_str());
    std::printf("\n\n%-28s %-23s %-23s %s\n", "ms, median p95 max", "   repaint without HUD",
                "   repaint with HUD", "the HUD, processor");
    show.Seek(show.FirstTick(3) + 100, [] {});
    MeasureHud(preview, "the whole show");
    for (int zoom = 0; zoom < MostZoom(show.LastTick()); ++zoom)
        preview.HandleEvent(KeyDown(SDLK_EQUALS));
    const std::string zoomed =
        "zoomed in to " + std::to_string(show.LastTick() >> MostZoom(show.LastTick())) + " ticks";
    MeasureHud(preview, zoomed.c_str());
    for (int zoom = 0; zoom < MostZoom(show.LastTick()); ++zoom)
        preview.HandleEvent(KeyDown(SDLK_MINUS));
    MeasureDrag(preview, show);
    fs::current_path(work.parent_path());
    fs::remove_all(work);
    return 0;
}
