#pragma once

#include <GL/gl.h>

// Uploads an image of tight 8-bit rows in `format` (GL_RGB or GL_RGBA) to the bound 2D texture with its
// full chain of mipmap levels, scaled to power-of-two sides first as GLU does (each side to the nearest
// power of two). Where the GL utility library has no mipmap builder, the same is done here.
void BuildMipmaps(GLenum format, int width, int height, const void* rows);
