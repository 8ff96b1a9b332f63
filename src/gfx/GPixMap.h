#pragma once

#include "gfx/GObject.h"

// An image drawn pixel for pixel at a window position, unscaled and untouched by the matrices. The pixels
// go once, at load time, into a pixel buffer object whose name is kept in `texture`; each draw is one
// glDrawPixels from that buffer (PixMapDraw.h). The position may lie outside the window: what falls outside
// is clipped.
class GPixMap : public GObject {
public:
    static constexpr float kDesignHeight = 768; // design pixels; window y = kDesignHeight - design y

    GPixMap();

    // Design pixels of the 1024x768 screen, y down from the top: where the image's top-left corner goes.
    void SetPos(float x, float y);

    void LoadTexture(const std::string& path) override; // silent when the image is missing or undecodable
    void LoadMipmaps(const std::string& path) override; // a pixel map has no mipmaps: same as LoadTexture
    void Render() override;                             // draws nothing without an uploaded image

protected:
    float windowX = 0;             // window x of the left edge, pixels from the left
    float windowY = kDesignHeight; // window y of the top edge, pixels from the bottom
};
