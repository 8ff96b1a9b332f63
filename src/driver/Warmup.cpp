#include "driver/Warmup.h"

#include "driver/WarmupGlState.h"

#include "gfx/GImage.h"
#include "gfx/GPixMap.h"

#include <GL/gl.h>

namespace {

// The states in which the scenes' Start leave their objects, and the objects that meet each: an object that
// blends itself sets its own blending and depth test on top, the others draw in these.
enum class Drawn { kPixelMaps, kImages, kAll };

struct SceneDrawState {
    bool blend;
    GLenum source, destination;
    bool depthTest;
    Drawn drawn;
};

const SceneDrawState kSceneDrawStates[] = {
    // The pixel scenes: sprites over backgrounds by their alpha.
    {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, Drawn::kPixelMaps},
    // The depth-tested scenes: opaque.
    {false, GL_ONE, GL_ZERO, true, Drawn::kAll},
    // The credits' first frame: its background added to the black.
    {true, GL_ONE, GL_ONE_MINUS_DST_ALPHA, false, Drawn::kImages},
};

bool Meets(const GObject& object, Drawn drawn) {
    switch (drawn) {
    case Drawn::kPixelMaps:
        return dynamic_cast<const GPixMap*>(&object) != nullptr;
    case Drawn::kImages:
        return dynamic_cast<const GImage*>(&object) != nullptr;
    case Drawn::kAll:
        return true;
    }
    return false;
}

// Where the scenes put their pictures: in front of the eye, inside the view.
constexpr float kObjectDepth = 2.5f;

void Apply(const SceneDrawState& state) {
    glBlendFunc(state.source, state.destination);
    if (state.blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (state.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

// Each object from the scene's state afresh: one that blends itself leaves blending off and the depth test
// on.
void DrawEveryObjectIn(const SceneDrawState& state) {
    for (GObject* object : LiveGObjects()) {
        if (!Meets(*object, state.drawn))
            continue;
        Apply(state);
        glLoadIdentity();
        glTranslatef(0, 0, -kObjectDepth);
        object->Draw();
    }
}

} // namespace

void WarmUpDrawing() {
    KeepGlState();
    // One pixel at the corner: the driver's work is per draw, whatever the draw covers.
    glViewport(0, 0, 1, 1);
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const SceneDrawState& state : kSceneDrawStates)
        DrawEveryObjectIn(state);
    PutGlStateBack();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WarmUpPresenting(const std::function<void()>& present) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present();
    // A swap leaves the back buffer undefined.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
