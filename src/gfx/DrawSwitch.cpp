/*
 * Holds one flag, on at start, that ClearFrame and the objects' drawing code consult.
 */
#include "gfx/DrawSwitch.h"

#include <GL/gl.h>

namespace {

bool drawing = true;

} // namespace

void SetDrawing(bool on) {
    drawing = on;
}

bool DrawingOn() {
    return drawing;
}

void ClearFrame() {
    if (drawing)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
