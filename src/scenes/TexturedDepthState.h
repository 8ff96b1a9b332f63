#pragma once

// The GL state that the depth-tested textured scenes set in Start: black clear colour, smooth shading, depth
// test with GL_LESS against a cleared depth of 1, no blending, perspective-correct texturing switched on, no
// lighting.
void SetTexturedDepthState();
