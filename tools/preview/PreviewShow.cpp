/*
 * Drives a ShowSeek for the preview and marks with SceneCodeRuns when scene code runs rather than
 * the preview's own. Init comes first, as it learns the spans that bound every Seek. Seek, Next,
 * Reload and Replace set `aim` before the scenes start work, so Aim() tells where to come back if
 * that work fails.
 */
#include "PreviewShow.h"

#include "FailureReport.h"
#include "GlFreshStart.h"

#include "gfx/GPictureHandOn.h"

#include <algorithm>
#include <cstdio>

PreviewShow::PreviewShow(SceneMaker make, int sceneCount)
    : seek(std::make_unique<ShowSeek>(std::move(make), sceneCount)) {}

namespace {

// The frame shown, with the HUD over it: the preview's own code, inside a step of the scenes.
Present OwnCode(const Present& present) {
    // Holds `present` by reference, so the result must not outlive the call that was given it.
    return [&present] {
        const SceneCodeRuns own(false);
        present();
    };
}

} // namespace

bool PreviewShow::Init() {
    const SceneCodeRuns scenes;
    // Taken before any scene's Init can change it, for Replace to put back.
    before = ShowGlState::Capture();
    if (!InitScenes())
        return false;
    Begin();
    return true;
}

bool PreviewShow::InitScenes() {
    if (seek->Init())
        return true;
    std::puts("Unable to init parts");
    return false;
}

void PreviewShow::Begin() {
    const SceneCodeRuns scenes; // the timeline played through, undrawn
    seek->Begin();
    spans = seek->Timeline();
}

void PreviewShow::Seek(int tick, const Present& present) {
    drawFrom = std::chrono::steady_clock::now();
    // With a last tick of 900, 0 becomes 1 and 1200 becomes 900.
    aim = std::clamp(tick, 1, LastTick());
    {
        const SceneCodeRuns scenes;
        seek->SeekTo(aim);
    }
    present();
}

void PreviewShow::Next(const Present& present) {
    drawFrom = std::chrono::steady_clock::now();
    const SceneCodeRuns scenes;
    aim = Tick() + 1;
    // The step presents the frame while the scene mark is still set, hence OwnCode.
    seek->Step(OwnCode(present));
}

bool PreviewShow::Loads(int scene, const std::string& path) const {
    const std::vector<int> scenes = seek->ScenesLoading(path);
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

bool PreviewShow::Reload(const std::set<std::string>& paths, const Present& present) {
    // A set, so a scene that loads two of the changed files is made again only once.
    std::set<int> scenes;
    for (const std::string& path : paths)
        for (int scene : seek->ScenesLoading(path))
            scenes.insert(scene);
    if (scenes.empty())
        return false;
    aim = Tick();
    drawFrom = std::chrono::steady_clock::now();
    {
        const SceneCodeRuns running;
        seek->Reload({scenes.begin(), scenes.end()});
    }
    present();
    return true;
}

bool PreviewShow::Replace(SceneMaker make, int sceneCount, const Present& present) {
    aim = Tick();
    {
        const SceneCodeRuns scenes;
        // The old scenes hand their pictures on to the new ones, which leave the GL as a first load would.
        const GPictureHandOn handOn;
        // Reset on its own line, because assigning the new ShowSeek directly would build it before
        // the old one was destroyed, and before the GL state was put back.
        seek.reset();
        GlFreshStart();
        before.Restore();
        seek = std::make_unique<ShowSeek>(std::move(make), sceneCount);
        if (!InitScenes())
            return false;
    }
    // The new spans must be in place first: Seek clamps the old tick to them, and the new show may
    // be shorter.
    Begin();
    Seek(aim, present);
    return true;
}

double PreviewShow::DrawMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawFrom).count();
}

std::string PreviewShow::Working() const {
    const int scene = WorkingScene();
    if (scene < 0)
        return "a scene being made";
    return "scene " + std::to_string(scene) + " " + seek->SceneName(scene) + " (" + WorkingStep() + ")";
}
