#include "PreviewShow.h"

#include "driver/ShowTime.h"
#include "gfx/GObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

int initialising = -1;                                     // the scene whose Init runs
std::map<std::string, std::set<int>>* recording = nullptr; // where its picture loads are noted

void RecordLoad(const GObject&, const std::string& path) {
    (*recording)[path].insert(initialising);
}

// The ticks before the wanted one make the same calls into a single pixel: their frames are never seen.
void DrawIntoOnePixel(bool on, const SDL_Surface* screen) {
    if (on) {
        glViewport(0, 0, 1, 1);
        glScissor(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glViewport(0, 0, screen->w, screen->h);
        glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace

PreviewShow::PreviewShow(SDL_Surface* screen) : screen(screen) {
    UseVirtualClock(kVirtualEpoch);
}

PreviewShow::~PreviewShow() {
    ReleaseScenes(show);
}

bool PreviewShow::Init() {
    show.parts = CreateScenes(screen);
    recording = &loaders;
    ObserveImageLoads(RecordLoad);
    bool ready = true;
    for (initialising = 0; ready && initialising < static_cast<int>(show.parts.size()); ++initialising)
        ready = show.parts[initialising]->Init();
    ObserveImageLoads(nullptr);
    if (!ready) {
        std::puts("Unable to init parts");
        return false;
    }
    firstTicks.assign(show.parts.size(), -1);
    lastTicks.assign(show.parts.size(), -1);
    BeginShow(show);
    DrawIntoOnePixel(true, screen);
    while (!show.quit) {
        const int scene = show.current;
        bool presented = false;
        AdvanceVirtualClock(kTickMicros);
        ++tick;
        RunTick(show, [&] { presented = true; });
        if (!presented)
            continue;
        if (firstTicks[scene] < 0)
            firstTicks[scene] = tick;
        lastTicks[scene] = tick;
    }
    DrawIntoOnePixel(false, screen);
    Rebuild();
    return true;
}

void PreviewShow::Rebuild() {
    ReleaseScenes(show);
    std::srand(1); // the C library's generator as it was at the program's start: Init draws from it
    show.parts = CreateScenes(screen);
    InitScenes(show);
    UseVirtualClock(kVirtualEpoch);
    BeginShow(show);
    tick = 0;
}

void PreviewShow::RunTo(int wanted, const Present& present) {
    DrawIntoOnePixel(true, screen);
    while (tick < wanted) {
        if (tick + 1 == wanted)
            DrawIntoOnePixel(false, screen);
        AdvanceVirtualClock(kTickMicros);
        ++tick;
        RunTick(
            show, tick == wanted ? present : [] {});
    }
}

void PreviewShow::Seek(int wanted, const Present& present) {
    wanted = std::clamp(wanted, 1, LastTick());
    if (wanted <= tick)
        Rebuild();
    RunTo(wanted, present);
}

void PreviewShow::Next(const Present& present) {
    RunTo(tick + 1, present);
}

int PreviewShow::Scene() const {
    int scene = 0;
    while (scene + 1 < SceneCount() && tick > LastTick(scene))
        ++scene;
    return scene;
}

std::string PreviewShow::SceneName(int scene) const {
    const char* mangled = typeid(*show.parts[scene]).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}

bool PreviewShow::Reload(const std::set<std::string>& paths, const Present& present) {
    const bool loaded = std::any_of(paths.begin(), paths.end(),
                                    [&](const std::string& path) { return loaders.count(path) > 0; });
    if (!loaded)
        return false;
    const int current = tick;
    Rebuild();
    RunTo(current, present);
    return true;
}

bool PreviewShow::Loads(int scene, const std::string& path) const {
    const auto found = loaders.find(path);
    return found != loaders.end() && found->second.count(scene) > 0;
}
