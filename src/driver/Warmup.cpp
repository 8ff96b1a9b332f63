#include "driver/Warmup.h"

#include "gfx/GObject.h"

#include <GL/gl.h>

namespace {

// The states in which the scenes' Start leave their objects: an object that blends itself sets its own
// blending and depth test on top, the others draw in these.
struct SceneDrawState {
    bool blend;
    GLenum source, destination;
    bool depthTest;
};

const SceneDrawState kSceneDrawStates[] = {
    {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false}, // the pixel scenes: sprites over backgrounds
    {false, GL_ONE, GL_ZERO, true},                      // the depth-tested scenes: opaque
    {true, GL_ONE, GL_ONE_MINUS_DST_ALPHA, false},       // the credits' first frame, added to the black
};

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
        Apply(state);
        glLoadIdentity();
        glTranslatef(0, 0, -kObjectDepth);
        object->Draw();
    }
}

} // namespace

void WarmUpDrawing() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPushMatrix();
    // One pixel at the corner: the driver's work is per draw, whatever the draw covers.
    glViewport(0, 0, 1, 1);
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const SceneDrawState& state : kSceneDrawStates)
        DrawEveryObjectIn(state);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
