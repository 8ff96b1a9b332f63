#pragma once

#include "driver/SceneTable.h"
#include "driver/ShowSeek.h"

#include <memory>
#include <string>

// The scenes and their table from a module built apart from the program (`show-scenes`), in place of those
// linked into it. The module binds to the program's graphics layer, driver and random draws, which the
// program must export (ENABLE_EXPORTS). A module is unloaded with this object: none of its scenes may live
// on.
class SceneModule {
public:
    // Loads the module at `path` (a file name not loaded before: the loader keeps one copy per name); null,
    // with the loader's reason in `error`, when it cannot.
    static std::unique_ptr<SceneModule> Load(const std::string& path, std::string& error);

    ~SceneModule();
    SceneModule(const SceneModule&) = delete;
    SceneModule& operator=(const SceneModule&) = delete;

    SceneMaker Maker(SDL_Surface* screen) const; // makes the module's scene N afresh on `screen`
    int SceneCount() const { return static_cast<int>(table->size()); }
    const std::string& Path() const { return path; }

private:
    using Table = std::vector<SceneEntry>;
    SceneModule(std::string path, void* handle, const Table* table)
        : path(std::move(path)), handle(handle), table(table) {}

    std::string path;
    void* handle;
    const Table* table;
};

// Where the programs look for a module to play in place of their own scenes ("show-render frames" from
// changed sources, built as a module); unset, they play their own.
constexpr const char* kScenesModuleVariable = "SHOW_SCENES_MODULE";
