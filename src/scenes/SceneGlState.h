#pragma once

#include <GL/gl.h>

// The GL state that scenes set in Start, in the pieces that they share.

// What every scene starts from: black clear colour, smooth shading, depth cleared to 1 and tested with
// GL_LESS whenever the test is on, perspective-correct texturing.
void SetFrameBasics();

// Textured, alpha-blended drawing with the blend function (source, destination), no lighting; the depth
// test is left as it stands.
void SetBlendedTexturedState(GLenum source, GLenum destination);

// The depth-tested textured scenes: the frame basics, the depth test on, no blending, texturing on, no
// lighting.
void SetTexturedDepthState();
