/*
 * Drives a show's scenes on a hand-moved clock and counts what is asked of each one. The wrapper
 * scenes write through references into a vector that the caller keeps, so the counts can be read
 * even after the scenes are deleted. Both drivers move the clock before they draw a frame, and
 * neither sleeps.
 */
#include "StallPass.h"

#include "driver/SceneTable.h"

#include <GL/gl.h>

WatchedPart::~WatchedPart() {
    delete scene;
    calls.deleted = true;
}

bool WatchedPart::Init() {
    ++calls.init;
    return scene->Init();
}

void WatchedPart::Start() {
    ++calls.start;
    scene->Start();
}

void WatchedPart::Stop() {
    ++calls.stop;
    scene->Stop();
}

bool WatchedPart::Draw() {
    ++calls.draw;
    return scene->Draw();
}

void WatchedPart::Release() {
    ++calls.release;
    scene->Release();
}

std::vector<CPart*> CreateWatchedScenes(SDL_Surface* screen, std::vector<SceneCalls>& calls) {
    // Sized once before any wrapper is made: each keeps a reference to its own entry, and a later
    // resize could leave those dangling.
    calls.assign(kSceneTable.size(), {});
    std::vector<CPart*> parts;
    for (size_t i = 0; i < kSceneTable.size(); ++i)
        parts.push_back(new WatchedPart(kSceneTable[i](screen), calls[i]));
    return parts;
}

int PlayWithStalls(Show& show, const std::function<bool()>& stop) {
    int ticks = 0;
    int scene = show.current;
    int framesInScene = 0;
    while (!show.quit && ticks < kStallPassTickLimit) {
        // Zero is excluded because 0 % 5 is 0, which would stall a scene before its first frame;
        // the stalls come before frames 6, 11 and so on.
        if (framesInScene > 0 && framesInScene % kFramesBetweenStalls == 0)
            AdvanceVirtualClock(kStallMicros);
        AdvanceVirtualClock(kStallTickMicros);
        RunTick(show, [] { glFinish(); }); // every frame drawn in full, none shown
        ++ticks;
        ++framesInScene;
        if (show.current != scene) {
            scene = show.current;
            framesInScene = 0;
        }
        if (stop && stop())
            break;
    }
    return ticks;
}

void SampleEveryScene(Show& show, int framesEachSide) {
    for (CPart* scene : show.parts) {
        scene->Start();
        for (int frame = 0; frame < 2 * framesEachSide; ++frame) {
            // With 5 frames each side, frames 0 to 4 come before the jump and 5 to 9 after it.
            if (frame == framesEachSide)
                AdvanceVirtualClock(kStallMicros);
            AdvanceVirtualClock(kStallTickMicros);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            if (!scene->Draw())
                break;
        }
        glFinish();
        scene->Stop();
    }
}
