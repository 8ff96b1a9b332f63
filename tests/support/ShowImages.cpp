/*
 * Finds the images the scenes load by running each scene's Init and Release with an observer on
 * the loaders. The observer is a plain function, so it reaches the list and the scene index
 * through file-level variables. The list is kept in a function-local static, so the scenes are
 * initialised on the first call only and ShowImagePaths works from the same list.
 */
#include "ShowImages.h"

#include "GlTestEnv.h"
#include "driver/SceneTable.h"
#include "gfx/GPixMap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<ImageLoad>* recording = nullptr;
int recordingScene = 0;

void Record(const GObject& loader, const std::string& path) {
    recording->push_back({path, dynamic_cast<const GPixMap*>(&loader) != nullptr, recordingScene});
}

} // namespace

const std::vector<ImageLoad>& ShowImageLoads() {
    static const std::vector<ImageLoad> loads = [] {
        std::vector<ImageLoad> list;
        FixtureDir empty;
        recording = &list;
        ObserveImageLoads(Record);
        testing::internal::CaptureStdout(); // the drawables' reports of missing files
        for (size_t i = 0; i < kSceneTable.size(); ++i) {
            recordingScene = static_cast<int>(i);
            CPart* scene = kSceneTable[i](TestScreen());
            scene->Init();
            scene->Release();
            delete scene;
        }
        testing::internal::GetCapturedStdout();
        // The observer is removed before its pointer is cleared, since a load reported after that
        // would go through null.
        ObserveImageLoads(nullptr);
        recording = nullptr;
        return list;
    }();
    return loads;
}

std::vector<std::string> ShowImagePaths() {
    std::vector<std::string> paths;
    for (const ImageLoad& load : ShowImageLoads())
        if (std::find(paths.begin(), paths.end(), load.path) == paths.end())
            paths.push_back(load.path);
    return paths;
}

std::string MessagesForUndecodableImages(const std::vector<ImageLoad>& loads) {
    std::string messages;
    for (const ImageLoad& load : loads)
        if (!load.pixelMap)
            messages += "No such texname: " + load.path + "\n";
    return messages;
}
