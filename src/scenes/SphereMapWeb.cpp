#include "scenes/SphereMap.h"

#include "scenes/CBalls.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

float modelView[16];   // column-major, as OpenGL gives it
float normalMatrix[9]; // row-major: the inverse transpose of the model-view's upper 3x3

// The frame's surface, drawn as one array: the GL emulation turns every immediate-mode call into a call out
// of the WebAssembly, thousands per frame.
struct ArrayVertex {
    float position[3];
    float texCoord[2];
};
std::vector<ArrayVertex> surface;

float At(int row, int column) {
    return modelView[column * 4 + row];
}

// The cofactors of the upper 3x3 over its determinant: what carries normals into eye space.
void ComputeNormalMatrix() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            normalMatrix[r * 3 + c] = At(r1, c1) * At(r2, c2) - At(r1, c2) * At(r2, c1);
        }
    const float determinant =
        At(0, 0) * normalMatrix[0] + At(0, 1) * normalMatrix[1] + At(0, 2) * normalMatrix[2];
    if (determinant != 0.0f)
        for (float& entry : normalMatrix)
            entry /= determinant;
}

// Scales to unit length; a zero vector stays zero, as the GL's normalising leaves it.
void Normalise(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// One vertex with its texture coordinates: the direction from the eye reflected about the eye-space normal,
// mapped onto the sphere map.
void EmitVertex(const float* normal, const float* position) {
    float eye[3], n[3];
    for (int r = 0; r < 3; ++r) {
        eye[r] = At(r, 0) * position[0] + At(r, 1) * position[1] + At(r, 2) * position[2] + At(r, 3);
        n[r] = normalMatrix[r * 3] * normal[0] + normalMatrix[r * 3 + 1] * normal[1] +
               normalMatrix[r * 3 + 2] * normal[2];
    }
    Normalise(eye);
    Normalise(n);
    const float along = 2.0f * (n[0] * eye[0] + n[1] * eye[1] + n[2] * eye[2]);
    const float rx = eye[0] - along * n[0], ry = eye[1] - along * n[1], rz = eye[2] - along * n[2];
    const float m = 2.0f * std::sqrt(rx * rx + ry * ry + (rz + 1.0f) * (rz + 1.0f));
    surface.push_back({{position[0], position[1], position[2]}, {rx / m + 0.5f, ry / m + 0.5f}});
}

} // namespace

void SetUpSphereMap() {}

// The colour is set once, for the whole array.
void BeginSphereMap() {
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    ComputeNormalMatrix();
    glColor3f(1, 1, 1);
}

void EndSphereMap() {}

void BeginSurface() {
    surface.clear();
}

void EndSurface() {
    if (surface.empty())
        return;
    constexpr GLsizei kStride = sizeof(ArrayVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStride, surface[0].position);
    glTexCoordPointer(2, GL_FLOAT, kStride, surface[0].texCoord);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(surface.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void EmitSphereMapped(const SurfaceVertex* vertices, int count) {
    for (int n = 0; n < count; ++n)
        EmitVertex(vertices[n].normal, vertices[n].pos);
}
