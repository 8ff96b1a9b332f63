#pragma once

#include "CodeBuild.h"
#include "SceneModule.h"

#include <memory>
#include <string>
#include <vector>

// The preview's code as its makers change it, when the preview runs from its build tree: the scenes built
// again as a module at every save under src/scenes/ and loaded each under a new name (the loader keeps one
// copy per name), the modules that played kept for a come-back after new code failed.
class SceneCode {
public:
    SceneCode(std::string sourceDir, std::string buildDir, std::string sessionDir);

    const std::string& SourceDir() const { return sourceDir; }
    CodeBuild& Build() { return build; }
    std::string ModuleTarget() const { return kModuleTarget; }

    // The module just built, copied under a new name and loaded; null with the reason in `error`.
    std::unique_ptr<SceneModule> LoadBuilt(std::string& error);

    static constexpr const char* kModuleTarget = "show-scenes";

private:
    std::string sourceDir, buildDir, sessionDir;
    CodeBuild build;
};
