/*
 * Chooses and starts the build of the scenes' module or the preview, and loads the module that
 * results. StartBuild runs the command that BuildCommand picks; after a successful build,
 * LoadBuilt loads a copy from the session folder, so the next build can replace its output without
 * touching the loaded file.
 */
#include "SceneCode.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Where a tree of makefiles keeps the module's own rules.
constexpr const char* kModuleRules = "tools/preview/CMakeFiles/show-scenes.dir";

} // namespace

SceneCode::SceneCode(std::string sourceDir, std::string buildDir, std::string sessionDir)
    : sourceDir(std::move(sourceDir)), buildDir(std::move(buildDir)), sessionDir(std::move(sessionDir)) {}

std::string SceneCode::BuildCommand(const std::string& target, const std::set<std::string>& saved) const {
    std::ifstream in(fs::path(buildDir) / kModuleRules / "build.make");
    const std::string rules((std::istreambuf_iterator<char>(in)), {});
    // `rules` is empty when build.make cannot be read, as in a tree without makefiles; the whole
    // build serves then.
    if (target != kModuleTarget || rules.empty())
        return WholeBuildCommand(buildDir, target);
    // A source file made or removed is in no rule yet, or in one still: the tree is configured again first.
    for (const std::string& path : saved)
        if (fs::path(path).extension() == ".cpp" &&
            (rules.find(path) == std::string::npos || !fs::exists(path)))
            return ConfigureCommand(buildDir, kModuleRules) + " && " +
                   TargetRulesCommand(buildDir, kModuleRules);
    return TargetRulesCommand(buildDir, kModuleRules);
}

bool SceneCode::StartBuild(const std::string& target, const std::set<std::string>& saved) {
    // Done before the build starts, so that it finds these objects missing and compiles them
    // again.
    ForgetObjects(buildDir, saved);
    return build.Start(target, BuildCommand(target, saved));
}

std::unique_ptr<SceneModule> SceneCode::LoadBuilt(std::string& error) {
    std::error_code failure;
    fs::path copy;
    // A new SceneCode counts from 0, though the session folder may hold earlier copies: with
    // scenes-1.so there, the first load takes scenes-2.so.
    do
        copy = fs::path(sessionDir) / ("scenes-" + std::to_string(++generation) + ".so");
    while (fs::exists(copy));
    fs::copy_file(fs::path(buildDir) / (std::string(kModuleTarget) + ".so"), copy, failure);
    if (failure) {
        error = "cannot copy the scenes' module: " + failure.message();
        return nullptr;
    }
    return SceneModule::Load(copy.string(), error);
}
