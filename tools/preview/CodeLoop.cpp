#include "CodeLoop.h"

#include "CrashGuard.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kProgramTarget = "show-preview";

} // namespace

bool CodeLoop::TakeModules(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::string error;
        std::unique_ptr<SceneModule> module = SceneModule::Load(path, error);
        if (!module) {
            std::printf("show-preview: %s\n", error.c_str());
            return false;
        }
        modules.push_back(std::move(module));
    }
    return true;
}

ResumePoint CodeLoop::Here() const {
    ResumePoint point;
    point.tick = show->Aim();
    point.paused = preview->Paused();
    point.looping = preview->Looping();
    point.hudShown = preview->HudShown();
    point.windowWidth = width;
    point.windowHeight = height;
    for (const auto& module : modules)
        point.modules.push_back(module->Path());
    return point;
}

void CodeLoop::SourcesChanged(const std::set<std::string>& paths) {
    if (!code)
        return;
    for (const std::string& path : paths) {
        const CodeChange change = ClassifyChange(path, code->SourceDir());
        if (change == CodeChange::Program)
            pending = kProgramTarget;
        else if (change == CodeChange::Scenes) {
            savedScenes.insert(path);
            if (pending.empty())
                pending = SceneCode::kModuleTarget;
        }
    }
    StartBuild();
}

void CodeLoop::StartBuild() {
    if (pending.empty() || code->Build().Running())
        return;
    code->StartBuild(pending, savedScenes);
    pending.clear();
    savedScenes.clear();
}

void CodeLoop::Built() {
    const BuildResult result = code->Build().TakeResult();
    if (!pending.empty()) { // saved again meanwhile: only the newest sources count
        if (result.target == kProgramTarget)
            pending = kProgramTarget; // which holds the scenes too
        StartBuild();
        return;
    }
    if (!result.built) {
        std::fputs(result.output.c_str(), stdout);
        const std::string error = FirstError(result.output, code->SourceDir());
        std::printf("show-preview: the build failed: %s\n", error.c_str());
        preview->Notify("build failed: " + error);
        return;
    }
    if (result.target == SceneCode::kModuleTarget) {
        Swap(result.seconds);
        return;
    }
    std::printf("show-preview: built anew in %.1f s: starting again\n", result.seconds);
    ResumePoint point = Here();
    point.modules.clear(); // the program built anew holds the scenes as they are now
    Relaunch(point);
    preview->Notify("cannot start the preview built anew: the terminal says why");
}

void CodeLoop::Swap(double buildSeconds) {
    std::string error;
    std::unique_ptr<SceneModule> module = code->LoadBuilt(error);
    if (!module) {
        std::printf("show-preview: %s\n", error.c_str());
        preview->Notify("cannot load the scenes: " + error);
        return;
    }
    modules.push_back(std::move(module));
    if (!preview->Replace(Maker(), SceneCount())) {
        ComeBack(0);
        return;
    }
    std::printf("show-preview: new scene code at tick %d (built in %.1f s)\n", show->Tick(), buildSeconds);
    preview->Notify("");
}

void CodeLoop::ComeBack(int signal) {
    const std::string what = signal ? "stopped with " + DescribeFailure(signal) : "failed its Init";
    ResumePoint point = Here();
    if (point.modules.empty()) { // the preview's own code: there is none older to come back on
        std::printf("show-preview: the scene code %s in %s\n", what.c_str(), show->Working().c_str());
        std::fflush(stdout);
        std::signal(signal ? signal : SIGABRT, SIG_DFL);
        std::raise(signal ? signal : SIGABRT);
    }
    point.modules.pop_back();
    point.notice = "the new scene code " + what + " in " + show->Working() + ": back on the last good code";
    std::printf("show-preview: %s\n", point.notice.c_str());
    Relaunch(point);
    std::exit(1);
}
