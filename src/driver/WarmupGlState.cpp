/*
 * Saves GL state on the attribute and matrix stacks and pops it in reverse, so the two calls must
 * pair.
 */
#include "driver/WarmupGlState.h"

#include <GL/gl.h>

void KeepGlState() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPushMatrix();
}

void PutGlStateBack() {
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
