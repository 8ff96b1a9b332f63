// The browser's GL emulation keeps no attribute stack: the state that the scenes leave behind is taken as the
// show's seek takes it, with the viewport and scissor box that the warm-up narrows; the matrices have their
// stack.

#include "driver/WarmupGlState.h"

#include "driver/ShowGlState.h"

namespace {

ShowGlState kept;
GLint viewport[4], scissorBox[4];

} // namespace

void KeepGlState() {
    kept = ShowGlState::Capture();
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glPushMatrix();
}

void PutGlStateBack() {
    glMatrixMode(static_cast<GLenum>(kept.matrixMode));
    glPopMatrix();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    kept.Restore();
}
