/*
 * Switches the GL state for flat, alpha-blended pictures and handles arrays of owned pixel maps.
 */
#include "scenes/PixelScene.h"

#include "driver/CPart.h"
#include "gfx/GPixMap.h"
#include "scenes/SceneGlState.h"

#include <GL/gl.h>

void StartPixelScene() {
    SetFrameBasics();
    SetBlendedTexturedState(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); // the images' alpha shows what lies behind
    glDisable(GL_DEPTH_TEST);
}

void StopPixelScene() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Old pointers in the slots are overwritten, not deleted, so a filled array needs ReleasePixMaps
// before it is loaded again.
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
