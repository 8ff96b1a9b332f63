/*
 * Unwinds the GL stacks and then writes the starting lights and materials. The order matters:
 * popping attributes can bring back saved lights, materials and matrix mode, so it comes before
 * the resets. The model-view matrix is handled last of the three, which leaves it current and at
 * identity for the lights.
 */
#include "GlFreshStart.h"

#include <GL/gl.h>

namespace {

constexpr GLfloat kBlack[] = {0, 0, 0, 1};
constexpr GLfloat kWhite[] = {1, 1, 1, 1};
constexpr GLfloat kLightAhead[] = {0, 0, 1, 0}; // a directional light along +z
constexpr GLfloat kSpotDown[] = {0, 0, -1};
constexpr GLfloat kSpotUncut = 180;
constexpr GLfloat kModelAmbient[] = {0.2f, 0.2f, 0.2f, 1};
constexpr GLfloat kMaterialAmbient[] = {0.2f, 0.2f, 0.2f, 1};
constexpr GLfloat kMaterialDiffuse[] = {0.8f, 0.8f, 0.8f, 1};

// A matrix stack is never empty: its depth counts the bottom matrix, so a depth of 3 takes two
// pops, and one more would be a GL error. Without `identity` the bottom matrix is kept as it is.
void PopTo(GLenum mode, GLenum depthQuery, bool identity) {
    glMatrixMode(mode);
    GLint depth = 1;
    glGetIntegerv(depthQuery, &depth);
    for (; depth > 1; --depth)
        glPopMatrix();
    if (identity)
        glLoadIdentity();
}

void ResetLights() {
    GLint lights = 8;
    // GL promises at least eight lights, and an implementation may have more.
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    glMatrixMode(GL_MODELVIEW); // identity: positions and directions are taken as given
    for (GLint i = 0; i < lights; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        glLightfv(light, GL_AMBIENT, kBlack);
        // Light 0 alone starts out white; the others give no light even when enabled.
        glLightfv(light, GL_DIFFUSE, i == 0 ? kWhite : kBlack);
        glLightfv(light, GL_SPECULAR, i == 0 ? kWhite : kBlack);
        glLightfv(light, GL_POSITION, kLightAhead);
        glLightfv(light, GL_SPOT_DIRECTION, kSpotDown);
        glLightf(light, GL_SPOT_EXPONENT, 0);
        // A cutoff of 180 means no cone: the light spreads in all directions.
        glLightf(light, GL_SPOT_CUTOFF, kSpotUncut);
        glLightf(light, GL_CONSTANT_ATTENUATION, 1);
        glLightf(light, GL_LINEAR_ATTENUATION, 0);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
    }
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kModelAmbient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

void ResetMaterials() {
    glDisable(GL_COLOR_MATERIAL); // else the current colour would write the materials
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kMaterialAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kMaterialDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kBlack);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

} // namespace

void GlFreshStart() {
    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    // Unlike the matrix stacks, the attribute stacks can be empty, so these loops run down to 0.
    for (; depth > 0; --depth)
        glPopAttrib();
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 0; --depth)
        glPopClientAttrib();
    PopTo(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, true);
    PopTo(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, false);
    PopTo(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, true);
    ResetLights();
    ResetMaterials();
}
