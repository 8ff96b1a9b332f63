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

constexpr int kHudMargin = 8;        // design pixels between the HUD and the frame's edges
extern const GLfloat kHudBacking[4]; // behind the HUD's text, its graph and the music's loudness

// A filled rectangle in design pixels, with its colour's alpha.
void FillRect(float left, float top, float width, float height, const GLfloat rgba[4]);

// A new texture, bound, sampled nearest: its texels land on design pixels one to one.
GLuint NewNearestTexture();
// `texture` over a rectangle in design pixels, its first row at the top, its own colours replacing the
// quad's.
void DrawTexture(GLuint texture, float left, float top, float width, float height);
