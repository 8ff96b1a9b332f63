/*
 * Sets each item outright, on or off, so a scene inherits none of these settings from the one
 * before.
 */
#include "scenes/TexturedDepthState.h"

#include <GL/gl.h>

void SetTexturedDepthState() {
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}
