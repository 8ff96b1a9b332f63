#pragma once

#include "Preview.h"
#include "PreviewOptions.h"
#include "PreviewShow.h"
#include "ResumePoint.h"
#include "SceneCode.h"
#include "SourceStamps.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The preview with the scenes' code that changes under it, and what it does when that code changes or fails.
class CodeLoop {
public:
    CodeLoop(SDL_Surface* screen, int windowWidth, int windowHeight)
        : screen(screen), width(windowWidth), height(windowHeight) {}
    void Attach(Preview& playing, PreviewShow& shown) { preview = &playing, show = &shown; }

    // The module that played before a start anew. False when it cannot be loaded again.
    bool TakeModule(const std::string& path);
    SceneMaker Maker() const { return modules.empty() ? ShowScenes(screen) : modules.back()->Maker(screen); }
    int SceneCount() const { return modules.empty() ? ShowSceneCount() : modules.back()->SceneCount(); }
    bool Watching() const { return code != nullptr; }

    void Watch(std::unique_ptr<SceneCode> trees) { code = std::move(trees); }
    // The program built last failed and an older one plays: any save builds the program again.
    void ProgramBehind() { programBehind = true; }
    void SourcesChanged(const std::set<std::string>& paths);
    bool BuildEnded() { return code->Build().Finished(); }
    void Built(); // once BuildEnded()
    // While a build runs, the notice over the frame counts its seconds.
    void ShowProgress();
    // A window made smaller by hand than the options take starts again at their smallest.
    void Resized(int w, int h) { width = std::max(w, kMinWindowSide), height = std::max(h, kMinWindowSide); }
    ResumePoint Here() const;
    // The program was built anew: the supervisor starts it in this one's place once it has ended.
    bool Rebuilt() const { return rebuilt; }

private:
    void Note(const std::set<std::string>& paths); // what each saved file asks for
    void StartBuild();
    // What the code loop says over the frame: the first error of a target that failed to build until it
    // builds, and that a build runs, for how long.
    std::string Status(bool building) const;
    void Swap(double buildSeconds);

    Preview* preview = nullptr;
    PreviewShow* show = nullptr;
    SDL_Surface* screen;
    int width, height;
    std::unique_ptr<SceneCode> code;
    std::vector<std::unique_ptr<SceneModule>> modules; // loaded, oldest first; the last plays
    bool rebuilt = false;
    bool programBehind = false;
    std::map<std::string, std::string> failures; // target -> its first error, until it builds
    std::string pending;                         // the target to build once the running build ends
    std::set<std::string> saved;                 // the sources saved since the last build began
    Stamps builtFrom;                            // the sources as the running build found them at its start
};
