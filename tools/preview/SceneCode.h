#pragma once

#include "CodeBuild.h"
#include "SceneModule.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The preview's code as its makers change it, when the preview runs from its build tree: the scenes built
// again as a module at every save under src/scenes/ and loaded each under a new name (the loader keeps one
// copy per name), the modules that played kept for a come-back after new code failed.
class SceneCode {
public:
    SceneCode(std::string sourceDir, std::string buildDir, std::string sessionDir);

    const std::string& SourceDir() const { return sourceDir; }
    // The folders of the code that the preview builds: the show's sources and the preview's own.
    std::vector<std::string> Roots() const { return {sourceDir + "/src", sourceDir + "/tools/preview"}; }
    // The session's file of the stamps (SourceStamps.h) that the code on screen was built from.
    std::string StampsFile() const { return sessionDir + "/sources"; }
    CodeBuild& Build() { return build; }
    // The command that builds `target`, the module or the preview itself, `saved` the sources saved since
    // the last build began. The module's own rules serve where the tree is one of makefiles: they skip the
    // whole tool's check of the tree, most of a second; a scene source made or removed has the tree
    // configured again before them.
    std::string BuildCommand(const std::string& target, const std::set<std::string>& saved) const;
    // Starts that build, with every object compiled from one of `saved` removed first (ForgetObjects).
    bool StartBuild(const std::string& target, const std::set<std::string>& saved);

    // The module just built, copied under a new name and loaded; null with the reason in `error`.
    std::unique_ptr<SceneModule> LoadBuilt(std::string& error);

    static constexpr const char* kModuleTarget = "show-scenes";

private:
    std::string sourceDir, buildDir, sessionDir;
    int generation = 0; // of the copies loaded: a name is never loaded twice, a copy may be gone meanwhile
    CodeBuild build;
};
