#pragma once

#include <GL/gl.h>

// The fixed-function state that the show's scenes and objects set and leave behind for the ones after them
// (what is switched on, blend and depth functions, clear values, the current colour, normal and texture
// coordinates, polygon mode, pixel zoom and unpack alignment, texture environment and generation, the bound
// texture, the matrix mode), taken at one moment and put back later. The viewport, the projection and the
// matrices are left out: the show sets the first two once and reloads the model-view matrix every tick. A
// browser's GL keeps only part of this (ShowGlStateWeb.cpp).
struct ShowGlState {
    static ShowGlState Capture();
    void Restore() const;

    static constexpr int kCapabilities = 9;

    GLboolean enabled[kCapabilities] = {};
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
