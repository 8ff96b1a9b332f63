#include "gfx/PixMapDraw.h"

#include "gfx/DrawSwitch.h"
#include "gfx/ImageFile.h"
#include "gfx/Surface.h"

#include <GL/glext.h>

void UploadPixMap(SDL_Surface* image, GLuint& name) {
    // Left in force for the rest of the program: every later pixel and texture upload takes tight rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A second image reuses the buffer name instead of leaking a new buffer.
    if (name == 0)
        glGenBuffers(1, &name);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, name);
    LockImage(image);
    // Padded 3-byte rows are repacked; taken as tight rows they would shear the picture.
    const TightRows rows(image);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, rows.Size(), rows.Data(), GL_STATIC_DRAW);
    UnlockImage(image);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void DeletePixMap(GLuint name) {
    glDeleteBuffers(1, &name);
}

void DrawPixMap(const SDL_Surface* image, GLenum format, GLuint name, float x, float y) {
    glWindowPos2f(x, y);
    // Rows go downwards from the window position: the picture's top row lands just below y.
    // Left in force, as later scenes expect.
    glPixelZoom(1, -1);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, name);
    if (DrawingOn())
        glDrawPixels(image->w, image->h, format, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}
