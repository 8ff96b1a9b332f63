/*
 * Turns saved sources into builds, and a finished build into new scenes under the running show or
 * a start anew of the program. Saves are sorted into one pending target, which waits while a build
 * runs; Built takes the result and first looks for saves made meanwhile, which lead to another
 * build instead. The supervisor hears when a build starts and ends and when a module is tried.
 * Attach must come before whatever reads preview or show.
 */
#include "CodeLoop.h"

#include "FailureReport.h"
#include "SupervisorLink.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kProgramTarget = "show-preview";
constexpr size_t kLoadedModules = 2; // the one that plays and the one before it; older ones are unloaded

} // namespace

// From here on Maker() and SceneCount() answer from this module, as they read the last one; on
// failure the list stays as it was.
bool CodeLoop::TakeModule(const std::string& path) {
    std::string error;
    std::unique_ptr<SceneModule> module = SceneModule::Load(path, error);
    if (!module) {
        std::printf("show-preview: %s\n", error.c_str());
        return false;
    }
    modules.push_back(std::move(module));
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
    if (!modules.empty())
        point.module = modules.back()->Path();
    return point;
}

void CodeLoop::SourcesChanged(const std::set<std::string>& paths) {
    if (!code)
        return;
    Note(paths);
    StartBuild();
}

void CodeLoop::Note(const std::set<std::string>& paths) {
    for (const std::string& path : paths) {
        const CodeChange change = ClassifyChange(path, code->SourceDir());
        if (change != CodeChange::None)
            saved.insert(path);
        // The program outranks the scenes whatever the order of the saves: it replaces a pending
        // module target, and a scene saved after it leaves it in place.
        if (change == CodeChange::Program || (change == CodeChange::Scenes && programBehind))
            pending = kProgramTarget;
        else if (change == CodeChange::Scenes && pending.empty())
            pending = SceneCode::kModuleTarget;
    }
}

void CodeLoop::StartBuild() {
    if (pending.empty() || code->Build().Running())
        return;
    // A file saved later differs from these stamps, which is how Built finds it.
    builtFrom = TakeStamps(code->Roots()); // before the build reads a file
    if (!code->StartBuild(pending, saved)) {
        std::puts("show-preview: cannot start the build tool");
        return;
    }
    SayToSupervisor(std::string(Say::kBuild) + " " + std::to_string(code->Build().Group()));
    preview->Notify(Status(true));
    // Cleared only once the build has started: after a failed start both stay, and the next save
    // tries again with them.
    pending.clear();
    saved.clear();
}

// With an error "a.cpp:3: x" and a build 4 s old this gives "build failed: a.cpp:3: x (building
// again, 4 s)"; without the error, "building... 4 s"; with neither, an empty text.
std::string CodeLoop::Status(bool building) const {
    // The program's failure comes first: it holds the scenes too.
    const auto failure = failures.count(kProgramTarget) ? failures.find(kProgramTarget) : failures.begin();
    std::string text = failure == failures.end() ? "" : "build failed: " + failure->second;
    if (building) {
        const std::string seconds = std::to_string(code->Build().Seconds()) + " s";
        text += text.empty() ? "building... " + seconds : " (building again, " + seconds + ")";
    }
    return text;
}

void CodeLoop::ShowProgress() {
    if (!code || !code->Build().Running())
        return;
    // The text changes once a second at most while a build runs, so calls in between leave the
    // notice alone.
    const std::string text = Status(true);
    if (text != preview->Notice())
        preview->Notify(text);
}

void CodeLoop::Built() {
    const BuildResult result = code->Build().TakeResult();
    SayToSupervisor(std::string(Say::kBuild) + " 0"); // its group is gone
    // A source saved while the build ran may be missing from what it built, whether the watch has told it
    // yet or not: it builds again.
    Note(ChangedSince(builtFrom, TakeStamps(code->Roots())));
    if (!pending.empty()) { // saved again meanwhile: only the newest sources count
        // StartBuild cleared the program from pending, so a scene saved meanwhile would otherwise
        // build the module alone and drop the program's change.
        if (result.target == kProgramTarget)
            pending = kProgramTarget; // which holds the scenes too
        StartBuild();
        return;
    }
    if (!result.built) {
        std::fputs(result.output.c_str(), stdout);
        const std::string error = FirstError(result.output, code->SourceDir());
        std::printf("show-preview: the build failed: %s\n", error.c_str());
        failures[result.target] = error;
        preview->Notify(Status(false));
        return;
    }
    failures.erase(result.target);
    // Written only after a build that succeeded, with the stamps from its start, so they describe
    // sources that were really built.
    if (!WriteStamps(code->StampsFile(), builtFrom))
        std::printf("show-preview: cannot write %s: saves during a start anew may go unseen\n",
                    code->StampsFile().c_str());
    if (result.target == SceneCode::kModuleTarget) {
        Swap(result.seconds);
        return;
    }
    std::printf("show-preview: built anew in %.1f s: starting again\n", result.seconds);
    SayToSupervisor(std::string(Say::kAt) + " " + PositionLine(Here()));
    SayToSupervisor(Say::kRebuilt);
    rebuilt = true;
}

void CodeLoop::Swap(double buildSeconds) {
    std::string error;
    std::unique_ptr<SceneModule> module = code->LoadBuilt(error);
    if (!module) {
        std::printf("show-preview: %s\n", error.c_str());
        preview->Notify("cannot load the scenes: " + error);
        return;
    }
    SayToSupervisor(std::string(Say::kTrying) + " " + module->Path());
    // Added before Replace, since Maker() and SceneCount() take the scenes from the last module.
    modules.push_back(std::move(module));
    if (!preview->Replace(Maker(), SceneCount())) {
        SayToSupervisor(std::string(Say::kFailed) + " 0 " + std::to_string(show->Aim()) + " " +
                        show->Working());
        std::exit(1); // the supervisor starts the preview again on the code before
    }
    NoteSceneNames(*show);
    SayToSupervisor(std::string(Say::kPlaying) + " " + modules.back()->Path());
    // The oldest go first: with three loaded, 3 - 2 = 1 is erased, and the one playing and the one
    // before it stay.
    if (modules.size() > kLoadedModules) // none of their scenes is left
        modules.erase(modules.begin(), modules.end() - kLoadedModules);
    std::printf("show-preview: new scene code at tick %d (built in %.1f s)\n", show->Tick(), buildSeconds);
    preview->Notify(Status(false));
}
