#include "gfx/GPixMap.h"

#include "gfx/PixMapDraw.h"

GPixMap::GPixMap() = default;

void GPixMap::SetPos(float x, float y) {
    windowX = x;
    windowY = kDesignHeight - y;
}

void GPixMap::LoadTexture(const std::string& path) {
    if (TakeOver(path, PictureUpload::PixMap) || !LoadImage(path))
        return;
    UploadPixMap(surface, texture);
    picture.upload = PictureUpload::PixMap;
}

void GPixMap::LoadMipmaps(const std::string& path) {
    LoadTexture(path);
}

void GPixMap::Render() {
    // An image decoded through LoadImage alone has no buffer: the draw would take a null client pointer.
    if (!surface || texture == 0)
        return;
    DrawPixMap(surface, PixelFormat(), texture, windowX, windowY);
}
