/*
 * Switches the GL to flat drawing in design pixels for as long as an Overlay object lives, and
 * draws rectangles and textured quads. The drawing functions set up no projection of their own, so
 * their coordinates are design pixels only while an Overlay is alive.
 */
#include "Overlay.h"

#include "driver/Show.h"

#include <GL/glext.h>

Overlay::Overlay() {
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    // A bound unpack buffer would turn the pointers given to texture uploads into offsets within
    // it.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kScreenWidth, kScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

Overlay::~Overlay() {
    // The matrices are popped before the attributes: glPopAttrib then restores the matrix mode,
    // which these calls change.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    // Comes after glPopClientAttrib, which may bring back the 0 that was bound before the push.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer);
}

// Black at this alpha lets 40% of the frame through: a white channel of 1.0 comes out as 0.4.
const GLfloat kHudBacking[4] = {0, 0, 0, 0.6f};

void FillRect(float left, float top, float width, float height, const GLfloat rgba[4]) {
    glColor4fv(rgba);
    glRectf(left, top, left + width, top + height);
}

GLuint NewNearestTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps; with a single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

void DrawTexture(GLuint texture, float left, float top, float width, float height) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, top);
    glTexCoord2f(1, 0);
    glVertex2f(left + width, top);
    glTexCoord2f(1, 1);
    glVertex2f(left + width, top + height);
    glTexCoord2f(0, 1);
    glVertex2f(left, top + height);
    glEnd();
    // Left on, texturing would also apply to the next FillRect.
    glDisable(GL_TEXTURE_2D);
}
