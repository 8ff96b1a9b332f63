/*
 * Loads a shared library of scenes, asks its entry function for the scene table and makes scenes
 * from it until the object is destroyed and the library unloaded.
 */
#include "SceneModule.h"

#include <dlfcn.h>

namespace {

constexpr const char* kEntryPoint = "ShowSceneTable";

} // namespace

std::unique_ptr<SceneModule> SceneModule::Load(const std::string& path, std::string& error) {
    // Every symbol resolved now: a scene that calls what the program lacks fails here, not mid-show.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dlerror();
        return nullptr;
    }
    using Entry = const Table* (*)();
    // dlsym matches the exact symbol name, so the module must export it without C++ name mangling.
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kEntryPoint));
    if (!entry) {
        error = path + ": no " + kEntryPoint;
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<SceneModule>(new SceneModule(path, handle, entry()));
}

SceneModule::~SceneModule() {
    dlclose(handle);
}

SceneMaker SceneModule::Maker(SDL_Surface* screen) const {
    // Holds the table's address, not the module, so it must not be called after the module is
    // gone.
    return [table = table, screen](int index) { return (*table)[index](screen); };
}
