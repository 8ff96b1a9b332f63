#pragma once

#include "GlTestEnv.h"
#include "driver/CPart.h"
#include "driver/Clock.h"

#include <cstdint>

// Draws a scene's frames on the virtual clock as the driver does on its ticks: the buffers cleared and the
// model-view matrix reset before each Draw. Switches to the virtual clock at construction and back to the
// system clock at destruction; construct it before the scene's Start so that the scene's clock starts at 0.
class SceneTicks {
public:
    static constexpr int64_t kTickMicros = 33000;

    explicit SceneTicks(CPart& scene) : scene(scene) { UseVirtualClock({1000, 0}); }
    ~SceneTicks() { UseSystemClock(); }
    SceneTicks(const SceneTicks&) = delete;
    SceneTicks& operator=(const SceneTicks&) = delete;

    // The next frame, one tick later; Draw's result.
    bool Next() { return At(now + kTickMicros); }
    // A frame whose clock reads `micros` after the start (never earlier than the last frame's).
    bool At(int64_t micros) {
        AdvanceVirtualClock(micros - now);
        now = micros;
        ++frame;
        BeginTestFrame();
        return scene.Draw();
    }
    int Frame() const { return frame; } // frames drawn so far

private:
    CPart& scene;
    int64_t now = 0;
    int frame = 0;
};
