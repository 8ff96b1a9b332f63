#include "PreviewShow.h"

#include <algorithm>
#include <cstdio>

bool PreviewShow::Init() {
    if (!seek.Init()) {
        std::puts("Unable to init parts");
        return false;
    }
    seek.Begin();
    spans = seek.Timeline();
    return true;
}

void PreviewShow::Seek(int tick, const Present& present) {
    seek.SeekTo(std::clamp(tick, 1, LastTick()));
    present();
}

bool PreviewShow::Loads(int scene, const std::string& path) const {
    const std::vector<int> scenes = seek.ScenesLoading(path);
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

bool PreviewShow::Reload(const std::set<std::string>& paths, const Present& present) {
    std::set<int> scenes;
    for (const std::string& path : paths)
        for (int scene : seek.ScenesLoading(path))
            scenes.insert(scene);
    if (scenes.empty())
        return false;
    seek.Reload({scenes.begin(), scenes.end()});
    present();
    return true;
}
