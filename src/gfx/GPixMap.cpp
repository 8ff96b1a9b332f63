#include "gfx/GPixMap.h"

#include "gfx/Surface.h"

#include <GL/glext.h>

GPixMap::GPixMap() = default;

void GPixMap::SetPos(float x, float y) {
    windowX = x;
    windowY = kDesignHeight - y;
}

void GPixMap::LoadTexture(const std::string& path) {
    if (!LoadImage(path))
        return;
    // Left in force for the rest of the program: every later pixel and texture upload takes tight rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A second image reuses the buffer name instead of leaking a new buffer.
    if (texture == 0)
        glGenBuffers(1, &texture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, texture);
    SDL_LockSurface(surface);
    // Padded 3-byte rows are repacked; taken as tight rows they would shear the picture.
    const TightRows rows(surface);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, rows.Size(), rows.Data(), GL_STATIC_DRAW);
    SDL_UnlockSurface(surface);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void GPixMap::LoadMipmaps(const std::string& path) {
    LoadTexture(path);
}

void GPixMap::Render() {
    // An image decoded through LoadImage alone has no buffer: the draw would take a null client pointer.
    if (!surface || texture == 0)
        return;
    glWindowPos2f(windowX, windowY);
    // Rows go downwards from the window position: the picture's top row lands just below windowY.
    // Left in force, as later scenes expect.
    glPixelZoom(1, -1);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, texture);
    glDrawPixels(surface->w, surface->h, PixelFormat(), GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}
