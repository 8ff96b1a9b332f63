/*
 * Plays the show through a ShowSeek one tick at a time and lets a callback look at the drawn frame
 * before the buffers swap. Init comes first, then Begin, then Tick or Play, which loops over Tick
 * until the show or the caller stops it.
 */
#include "OfflineShow.h"

#include "driver/Warmup.h"

#include <SDL.h>

#include <cstdio>

bool OfflineShow::Init() {
    if (seek.Init()) {
        WarmUpDrawing();
        return true;
    }
    std::puts("Unable to init parts");
    return false;
}

bool OfflineShow::Begin(int firstScene) {
    const bool exists = firstScene >= 0 && firstScene < SceneCount();
    seek.Begin(exists ? firstScene : SceneCount()); // no such scene: a show that ends at once
    return exists || firstScene == 0;               // an empty scene table is a show that ends at once
}

bool OfflineShow::Tick(const FrameHandler& onFrame) {
    // Noted before the step, which moves the tick and may hand over to the next scene: from tick 0
    // the frame is labelled tick 1.
    const PresentedTick presented{seek.CurrentTick() + 1, seek.CurrentScene()};
    bool goOn = true;
    seek.Step([&] {
        goOn = onFrame(presented);
        SDL_GL_SwapBuffers();
    });
    return goOn;
}

bool OfflineShow::Play(const FrameHandler& onFrame, int lastTick) {
    while (Running() && (lastTick == 0 || TickCount() < lastTick)) {
        if (TickCount() >= kMaxShowTicks) {
            std::fprintf(stderr, "show-render: the show did not end within %.0f s of show time\n",
                         TickSeconds(TickCount()));
            return false;
        }
        if (!Tick(onFrame))
            break;
    }
    return true;
}
