/*
 * Gives uploads a pointer to unpadded rows, copying only when the pitch demands it; without a copy
 * the pointer is the surface's own, so the surface must outlive the object.
 */
#include "gfx/Surface.h"

#include <cstring>

TightRows::TightRows(const SDL_Surface* surface)
    : data(surface->pixels), size(static_cast<uint32_t>(surface->w) * surface->format->BytesPerPixel *
                                  static_cast<uint32_t>(surface->h)) {
    const size_t rowBytes = static_cast<size_t>(surface->w) * surface->format->BytesPerPixel;
    if (surface->pitch == static_cast<int>(rowBytes))
        return;
    // With 3 pixels of 3 bytes and a pitch of 12, each row gives 9 bytes and drops 3.
    repacked.resize(size);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&repacked[y * rowBytes], static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                    rowBytes);
    data = repacked.data();
}
