#include "SceneCode.h"

#include <filesystem>

namespace fs = std::filesystem;

SceneCode::SceneCode(std::string sourceDir, std::string buildDir, std::string sessionDir)
    : sourceDir(std::move(sourceDir)), buildDir(buildDir), sessionDir(std::move(sessionDir)),
      build(buildDir) {}

std::unique_ptr<SceneModule> SceneCode::LoadBuilt(std::string& error) {
    std::error_code failure;
    fs::path copy;
    for (int generation = 1; copy.empty() || fs::exists(copy); ++generation)
        copy = fs::path(sessionDir) / ("scenes-" + std::to_string(generation) + ".so");
    fs::copy_file(fs::path(buildDir) / (std::string(kModuleTarget) + ".so"), copy, failure);
    if (failure) {
        error = "cannot copy the scenes' module: " + failure.message();
        return nullptr;
    }
    return SceneModule::Load(copy.string(), error);
}
