// show-render: plays the show offline on a virtual clock and writes what it draws as PNG frames, a contact
// sheet or a video with the music, or reports its timeline and tick times.

#include "RenderCommands.h"
#include "RenderScreen.h"
#include "SceneModule.h"

#include "driver/HeapSettings.h"
#include "driver/SceneTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse(); // as the show does, so that the bench times what the show spends
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kRenderUsage, stdout);
        return 0;
    }
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "show-render: %s\n\n%s", error.c_str(), kRenderUsage);
        return 2;
    }
    // Scenes built as a module from other sources take the place of the program's own.
    std::unique_ptr<SceneModule> module;
    if (const char* path = std::getenv(kScenesModuleVariable)) {
        module = SceneModule::Load(path, error);
        if (!module) {
            std::fprintf(stderr, "show-render: %s\n", error.c_str());
            return 1;
        }
    }
    const int scenes = module ? module->SceneCount() : static_cast<int>(kSceneTable.size());
    if (options.fromScene > 0 && options.fromScene >= scenes) {
        std::fprintf(stderr, "show-render: there is no scene %d (the show has %d)\n\n%s", options.fromScene,
                     scenes, kRenderUsage);
        return 2;
    }

    SDL_Surface* screen = OpenRenderScreen();
    if (!screen)
        return 1;
    OfflineShow show(module ? module->Maker(screen) : ShowScenes(screen), scenes);
    if (!show.Init())
        return 1;
    return RunRenderCommand(show, options);
}
