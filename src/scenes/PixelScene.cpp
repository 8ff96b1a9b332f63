#include "scenes/PixelScene.h"

#include "driver/CPart.h"
#include "gfx/GPixMap.h"

#include <GL/gl.h>

void StartPixelScene() {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void StopPixelScene() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void LoadPixMaps(GPixMap** maps, const char* const* paths, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        maps[i] = new GPixMap;
        maps[i]->LoadTexture(paths[i]);
    }
}

void ReleasePixMaps(GPixMap** maps, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        DeleteOwned(maps[i]);
}
