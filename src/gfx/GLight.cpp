#include "gfx/GLight.h"

#include <cmath>

namespace {

// Wide enough that a directed light acts as a plain directional light rather than a narrow cone.
constexpr float kSpotCutoffDegrees = 90.0f;

} // namespace

float NormalizedDifference(const Vec3& a, const Vec3& b, Vec3& out) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
    const float d = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
    if (d != 0.0f) {
        out.x /= d;
        out.y /= d;
        out.z /= d;
    }
    return d;
}

GLight::GLight(int index) : lightIndex(index) {
    glEnable(GL_LIGHT0 + lightIndex);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

GLight::~GLight() {
    glDisable(GL_LIGHT0 + lightIndex);
    glDisable(GL_COLOR_MATERIAL);
}

float GLight::PointAt(const Vec3& target) {
    directed = true;
    return NormalizedDifference(position, target, direction);
}

float GLight::PointAt(float x, float y, float z) {
    return PointAt(Vec3{x, y, z});
}

// No transform of its own: OpenGL takes the position and direction through the model-view matrix current
// here.
void GLight::Draw() {
    const GLenum light = GL_LIGHT0 + lightIndex;
    glPushMatrix();
    if (hasColor)
        glColor4f(color[0], color[1], color[2], color[3]);
    // w = 0 makes the light directional: it shines along the position vector from infinitely far away.
    const GLfloat where[4] = {position.x, position.y, position.z, directed ? 0.0f : 1.0f};
    glLightfv(light, GL_POSITION, where);
    if (directed) {
        const GLfloat spot[3] = {direction.x, direction.y, direction.z};
        glLightfv(light, GL_SPOT_DIRECTION, spot);
        glLightf(light, GL_SPOT_CUTOFF, kSpotCutoffDegrees);
    }
    glPopMatrix();
}
