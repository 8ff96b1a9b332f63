#pragma once

#include "driver/SceneTable.h"
#include "driver/ShowSeek.h"

#include <memory>
#include <string>

// The scenes and their table from a module built apart from the program (`show-scenes`), in place of those
// linked into it. The module binds to the program's graphics layer, driver and random draws, which the
// program must export (ENABLE_EXPORTS). A module stays loaded until the program ends: its code never runs
// again once its scenes are deleted, and so nothing of it can be left half unloaded.
class SceneModule {
public:
    // Loads the module at `path` (a file name not loaded before: the loader keeps one copy per name); null,
    // with the loader's reason in `error`, when it cannot.
    static std::unique_ptr<SceneModule> Load(const std::string& path, std::string& error);

    SceneMaker Maker(SDL_Surface* screen) const; // makes the module's scene N afresh on `screen`
    int SceneCount() const { return static_cast<int>(table->size()); }
    const std::string& Path() const { return path; }

private:
    using Table = std::vector<SceneEntry>;
    SceneModule(std::string path, const Table* table) : path(std::move(path)), table(table) {}

    std::string path;
    const Table* table;
};

// Where the programs look for a module to play in place of their own scenes ("show-render frames" from
// changed sources, built as a module); unset, they play their own.
constexpr const char* kScenesModuleVariable = "SHOW_SCENES_MODULE";
