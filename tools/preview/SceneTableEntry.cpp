// The one entry point of the scenes' module (SceneModule.h): its own scene table, made by its own code.

#include "driver/SceneTable.h"

extern "C" const std::vector<SceneEntry>* ShowSceneTable() {
    return &kSceneTable;
}
