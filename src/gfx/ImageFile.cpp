/*
 * Turns an image file into a surface of 8-bit R, G, B or R, G, B, A bytes. ReadImageFile opens the
 * path and hands the stream to DecodeImage, which lets SDL_image decode it and returns the surface
 * as it is when its masks already fit. Other layouts go through a pixel-by-pixel copy into a new
 * surface. The caller owns the result and releases it with FreeImage.
 */
#include "gfx/ImageFile.h"

#include <SDL_image.h>

namespace {

// Masks under which the bytes of a pixel lie R, G, B (, A) in memory.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr Uint32 kRedMask = 0x000000ff, kGreenMask = 0x0000ff00, kBlueMask = 0x00ff0000,
                 kAlphaMask = 0xff000000;
constexpr Uint32 kRed24 = 0x0000ff, kGreen24 = 0x00ff00, kBlue24 = 0xff0000;
#else
constexpr Uint32 kRedMask = 0xff000000, kGreenMask = 0x00ff0000, kBlueMask = 0x0000ff00,
                 kAlphaMask = 0x000000ff;
constexpr Uint32 kRed24 = 0xff0000, kGreen24 = 0x00ff00, kBlue24 = 0x0000ff;
#endif

Uint32 ReadPixel(const Uint8* p, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    // Three bytes have no integer type of their own, so the value is put together in the machine's
    // byte order to agree with the format's masks: on little-endian, bytes 10, 20, 30 hex give
    // 302010 hex.
    case 3:
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        return p[0] | p[1] << 8 | p[2] << 16;
#else
        return p[0] << 16 | p[1] << 8 | p[2];
#endif
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

bool HasTransparency(const SDL_Surface* surface) {
    return surface->format->Amask != 0 || (surface->flags & SDL_SRCCOLORKEY) != 0;
}

// Rewrites any surface as byte-order RGB or RGBA, pixel by pixel through its own format; colour-keyed pixels
// become fully transparent.
SDL_Surface* ConvertToByteOrder(SDL_Surface* source) {
    const bool alpha = HasTransparency(source);
    SDL_Surface* target;
    if (alpha) {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 32, kRedMask, kGreenMask,
                                      kBlueMask, kAlphaMask);
    } else {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 24, kRed24, kGreen24, kBlue24, 0);
    }
    if (!target)
        return nullptr;

    const SDL_PixelFormat* format = source->format;
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    for (int y = 0; y < source->h; ++y) {
        // Rows are found by pitch because either surface may pad them: 3 pixels of 3 bytes fill 9
        // bytes, which SDL pads to 12.
        const Uint8* in = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        Uint8* out = static_cast<Uint8*>(target->pixels) + y * target->pitch;
        for (int x = 0; x < source->w; ++x, in += format->BytesPerPixel) {
            const Uint32 pixel = ReadPixel(in, format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, source->format, &r, &g, &b, &a);
            // The key is compared with the raw pixel value, a palette index in paletted images, so
            // another index of the same colour keeps its alpha.
            if (keyed && pixel == format->colorkey)
                a = 0;
            *out++ = r;
            *out++ = g;
            *out++ = b;
            if (alpha)
                *out++ = a;
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
    return target;
}

} // namespace

bool IsByteOrderRGBOrRGBA(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    // A 4-byte surface without an alpha mask fails here too; DecodeImage then rewrites it with
    // 3-byte pixels unless it is colour-keyed.
    if (f->BytesPerPixel == 4)
        return f->Rmask == kRedMask && f->Gmask == kGreenMask && f->Bmask == kBlueMask &&
               f->Amask == kAlphaMask && !(surface->flags & SDL_SRCCOLORKEY);
    if (f->BytesPerPixel == 3)
        return f->Rmask == kRed24 && f->Gmask == kGreen24 && f->Bmask == kBlue24 &&
               !(surface->flags & SDL_SRCCOLORKEY);
    return false;
}

SDL_Surface* DecodeImage(SDL_RWops* stream) {
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded || IsByteOrderRGBOrRGBA(decoded))
        return decoded;
    SDL_Surface* converted = ConvertToByteOrder(decoded);
    // The first surface is released whether or not the conversion succeeded; a null result goes on
    // to the caller.
    SDL_FreeSurface(decoded);
    return converted;
}

SDL_Surface* ReadImageFile(const std::string& path, bool& opened) {
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "r");
    opened = stream != nullptr;
    return opened ? DecodeImage(stream) : nullptr;
}

void LockImage(SDL_Surface* image) {
    SDL_LockSurface(image);
}

void UnlockImage(SDL_Surface* image) {
    SDL_UnlockSurface(image);
}

void FreeImage(SDL_Surface* image) {
    SDL_FreeSurface(image);
}
