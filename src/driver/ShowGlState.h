#pragma once

#include <GL/gl.h>

#include <string>

// The fixed-function state that the show's scenes and objects set and leave behind for the ones after them
// (what is switched on, blend and depth functions, clear values, the current colour, normal and texture
// coordinates, polygon mode, pixel zoom and unpack alignment, texture environment and generation, the bound
// texture, the matrix mode), taken at one moment and put back later. The viewport, the projection and the
// matrices are left out: the show sets the first two once and reloads the model-view matrix every tick. A
// browser's GL keeps only part of this (ShowGlStateWeb.cpp). Every field holds GL integers or floats, so
// that the record can list its fields and prove the list whole (ShowGlStateFields.cpp).
struct ShowGlState {
    static ShowGlState Capture();
    void Restore() const;

    // The names of the fields in which this record and `other` differ, each after a space; empty when none.
    std::string Differences(const ShowGlState& other) const;
    bool operator==(const ShowGlState& other) const { return Differences(other).empty(); }
    bool operator!=(const ShowGlState& other) const { return !(*this == other); }

    static constexpr int kCapabilities = 9;

    GLint enabled[kCapabilities] = {};
    GLint blendSource = GL_ONE;
    GLint blendDestination = GL_ZERO;
    GLint depthFunction = GL_LESS;
    GLfloat clearDepth = 1;
    GLfloat clearColor[4] = {};
    GLint shadeModel = GL_SMOOTH;
    GLint perspectiveHint = GL_DONT_CARE;
    GLfloat color[4] = {1, 1, 1, 1};
    GLfloat normal[3] = {0, 0, 1};
    GLfloat texCoord[4] = {0, 0, 0, 1};
    GLint polygonMode[2] = {GL_FILL, GL_FILL}; // front, back
    GLfloat zoom[2] = {1, 1};
    GLint unpackAlignment = 4;
    GLint textureEnvMode = GL_MODULATE;
    GLint texGenMode[2] = {GL_EYE_LINEAR, GL_EYE_LINEAR}; // s, t
    GLint texture = 0;
    GLint matrixMode = GL_MODELVIEW;
};
