// Where the metaballs scene's frame time goes on the display's GL driver: whole frames with the doors shut
// and after they are gone, beside the tunnel's frames, and one screen-sized picture drawn alone, opaque and
// blended. The CPU column is the process's CPU time, the GL driver's rasterizer threads included: on a
// software rasterizer that is the cost of a frame, and it holds on a loaded machine where the wall time does
// not. Run from the repository root (data/) on a display.
#include "driver/Clock.h"
#include "driver/Show.h"
#include "driver/ShowTime.h"
#include "driver/Warmup.h"
#include "gfx/DrawSwitch.h"
#include "gfx/GImage.h"
#include "scenes/CMetaBalls.h"
#include "scenes/CTunnel.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

namespace {

constexpr uint32_t kTick = static_cast<uint32_t>(kTickMicros);
constexpr uint32_t kDoorsShutUntil = 2000000; // the doors stand still until then
constexpr uint32_t kDoorsGoneAfter = 4400000; // 70 frames later they are no longer drawn
constexpr uint32_t kSceneEnds = 18400000;     // both scenes' length
constexpr const char* kScreenSizedPicture = "data/metavrolp/door_left.png"; // half opaque, half clear
constexpr float kPictureDepth = -1.65f; // where the doors stand: the picture covers the whole screen

// One window and GL context for the whole run, as the show sets them up.
SDL_Surface* Screen() {
    static SDL_Surface* screen = [] {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Surface* opened = SetShowVideoMode();
        SetUpProjection(opened);
        return opened;
    }();
    return screen;
}

// Frames of a scene at scene times from `from` to `to`, a tick apart and round again, on the virtual clock.
template <class Scene> void SceneFrames(benchmark::State& state, uint32_t from, uint32_t to) {
    Screen();
    UseVirtualClock({0, 0});
    auto scene = std::make_unique<Scene>(Screen());
    scene->Init();
    WarmUpDrawing();
    scene->Start();
    uint32_t now = 0;
    auto drawAt = [&](uint32_t t) {
        AdvanceVirtualClock(static_cast<int64_t>(t) - now);
        now = t;
        ClearFrame();
        glLoadIdentity();
        scene->Draw();
        glFinish();
    };
    for (uint32_t t = 0; t < from; t += kTick)
        drawAt(t); // some motions step once a frame (the doors): play up to `from`
    uint32_t t = from;
    for (auto _ : state) {
        drawAt(t);
        t = t + kTick > to ? from : t + kTick;
    }
    scene->Stop();
    scene->Release();
    UseSystemClock();
}

void BM_MetaBallsDoorsShut(benchmark::State& state) {
    SceneFrames<CMetaBalls>(state, 0, kDoorsShutUntil);
}
BENCHMARK(BM_MetaBallsDoorsShut)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MetaBallsDoorsGone(benchmark::State& state) {
    SceneFrames<CMetaBalls>(state, kDoorsGoneAfter, kSceneEnds);
}
BENCHMARK(BM_MetaBallsDoorsGone)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_TunnelWhole(benchmark::State& state) {
    SceneFrames<CTunnel>(state, 0, kSceneEnds);
}
BENCHMARK(BM_TunnelWhole)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The fill of one screen-sized textured picture, as the doors draw it when blended.
void BM_ScreenSizedPicture(benchmark::State& state) {
    Screen();
    GImage picture;
    picture.LoadTexture(kScreenSizedPicture);
    picture.SetRotation(0, 180, 180);
    picture.SetPosition(0, 0, kPictureDepth);
    picture.blend = state.range(0) != 0;
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        ClearFrame();
        glLoadIdentity();
        picture.Draw();
        glFinish();
    }
    glDisable(GL_TEXTURE_2D);
}
BENCHMARK(BM_ScreenSizedPicture)
    ->ArgName("blended")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_ClearOnly(benchmark::State& state) {
    Screen();
    for (auto _ : state) {
        ClearFrame();
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
