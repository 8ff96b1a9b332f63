#pragma once

#include "Preview.h"
#include "PreviewShow.h"
#include "Relaunch.h"
#include "SceneCode.h"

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

    // Modules that played before a start anew; the last one plays. False when it cannot be loaded again.
    bool TakeModules(const std::vector<std::string>& paths);
    SceneMaker Maker() const { return modules.empty() ? ShowScenes(screen) : modules.back()->Maker(screen); }
    int SceneCount() const { return modules.empty() ? ShowSceneCount() : modules.back()->SceneCount(); }
    bool Watching() const { return code != nullptr; }

    void Watch(std::unique_ptr<SceneCode> trees) { code = std::move(trees); }
    void SourcesChanged(const std::set<std::string>& paths);
    void Built();
    void Resized(int w, int h) { width = w, height = h; }
    // New code failed (`signal`, or 0 when an Init said so): the preview starts anew on the code before it.
    void ComeBack(int signal);
    ResumePoint Here() const;

private:
    void StartBuild();
    void Swap(double buildSeconds);

    Preview* preview = nullptr;
    PreviewShow* show = nullptr;
    SDL_Surface* screen;
    int width, height;
    std::unique_ptr<SceneCode> code;
    std::vector<std::unique_ptr<SceneModule>> modules; // loaded, oldest first; the last plays
    std::string pending;                               // the target to build once the running build ends
    std::set<std::string> savedScenes;                 // the scene sources saved since the last build began
};
