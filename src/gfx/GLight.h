#pragma once

#include "gfx/GObject.h"

// Writes the unit vector from b towards a into `out` and returns the distance between them. Two equal points
// give distance 0 and leave `out` as (0, 0, 0).
float NormalizedDifference(const Vec3& a, const Vec3& b, Vec3& out);

// An OpenGL light placed like a drawable: `position` is where it stands and, when a colour is set, it becomes
// the current colour on Draw. Creating one switches on lighting, colour-material tracking and its light;
// destroying it switches its light and colour-material tracking off again (lighting stays on).
class GLight : public GObject {
public:
    explicit GLight(int index); // drives GL_LIGHT0 + index
    ~GLight() override;

    // Makes the light directional, shining from `position` towards `target` (a spot with a 90 degree cutoff);
    // returns the distance between them in world units.
    float PointAt(const Vec3& target);
    float PointAt(float x, float y, float z);

    void Draw() override; // sends position and spot direction through the current model-view matrix
    void Render() override {}

protected:
    int lightIndex;
    bool directed = false;
    Vec3 direction{0, 0, 0}; // unit vector from the target towards the light
};
