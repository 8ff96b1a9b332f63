/*
 * Sets shared pieces of OpenGL state. The settings last until something changes them, so a scene's
 * Stop has to switch off what the next scene should not inherit.
 */
#include "scenes/SceneGlState.h"

void SetFrameBasics() {
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void SetBlendedTexturedState(GLenum source, GLenum destination) {
    glBlendFunc(source, destination);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

void SetTexturedDepthState() {
    SetFrameBasics();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}
