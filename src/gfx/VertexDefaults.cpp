/*
 * Overwrites the GL's current texture coordinate and normal with fixed values.
 */
#include "gfx/VertexDefaults.h"

#include <GL/gl.h>

void PutBackVertexDefaults() {
    glTexCoord4f(0, 0, 0, 1);
    glNormal3f(0, 0, 1);
}
