/*
 * Leaves scaling, halving and the upload of each level to GLU.
 */
#include "gfx/Mipmaps.h"

#include <GL/glu.h>

void BuildMipmaps(GLenum format, int width, int height, const void* rows) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, format, width, height, format, GL_UNSIGNED_BYTE, rows);
}
