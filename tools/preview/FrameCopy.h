#pragma once

#include <GL/gl.h>

// The show's last frame, kept in a texture of the preview's, so it can be shown again (under the HUD or
// without it) while the show stands still.
class FrameCopy {
public:
    void Capture();    // copies the frame in the back buffer
    void Draw() const; // puts it back into the back buffer, pixel for pixel

private:
    GLuint texture = 0;
};
