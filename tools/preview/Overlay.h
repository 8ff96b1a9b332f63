#pragma once

#include <GL/gl.h>

// Drawing over the show's frame without touching the show's own GL state: every attribute, both matrices and
// the pixel-unpack buffer are saved, and put back at destruction. In between, the whole 1024x768 frame is the
// viewport, with x to the right and y down in design pixels; nothing is depth-tested, textured or lit, and
// blending mixes by alpha.
class Overlay {
public:
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

private:
    GLint unpackBuffer = 0;
};

// A filled rectangle in design pixels, with its colour's alpha.
void FillRect(float left, float top, float width, float height, const GLfloat rgba[4]);
