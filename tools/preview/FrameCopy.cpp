/*
 * Copies the back buffer into a texture and draws it back over the whole frame. The texture is
 * made at the first Capture and reused; until then Draw leaves the buffer as it is.
 */
#include "FrameCopy.h"

#include "Overlay.h"
#include "driver/Show.h"

void FrameCopy::Capture() {
    const Overlay overlay;
    if (texture == 0) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kScreenWidth, kScreenHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        // GL's default filter needs mipmaps, and this texture has none; nearest also keeps the
        // pixels unmixed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

void FrameCopy::Draw() const {
    if (texture == 0)
        return;
    const Overlay overlay;
    // Without blending, and with GL_REPLACE, neither the old pixels nor the current colour alter
    // the copy.
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The texture's row 0 is the frame's bottom row, and y runs down here.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(kScreenWidth, 0);
    glTexCoord2f(1, 0);
    glVertex2f(kScreenWidth, kScreenHeight);
    glTexCoord2f(0, 0);
    glVertex2f(0, kScreenHeight);
    glEnd();
}
