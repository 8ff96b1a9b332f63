/*
 * Reads a whole PNG or BMP file into memory, decodes it with stb_image and copies the pixels into
 * a hand-built SDL_Surface. The surface is a plain heap block that SDL knows nothing of, so it
 * must be released through FreeImage here and not through SDL. Only the fields set in NewImage
 * carry meaning.
 */
#include "gfx/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kChannels = 4; // every picture as R, G, B, A bytes: opaque ones with alpha 255
constexpr Uint32 kRedMask = 0x000000ff, kGreenMask = 0x0000ff00, kBlueMask = 0x00ff0000,
                 kAlphaMask = 0xff000000; // little-endian bytes R, G, B, A

// The surface, its format and its pixels in one allocation, freed with one free.
SDL_Surface* NewImage(int width, int height) {
    const size_t pixelBytes = static_cast<size_t>(width) * height * kChannels;
    // calloc leaves the fields not set below at zero, the surface flags among them, so no image
    // reads as colour-keyed.
    auto* block =
        static_cast<uint8_t*>(std::calloc(1, sizeof(SDL_Surface) + sizeof(SDL_PixelFormat) + pixelBytes));
    if (!block)
        return nullptr;
    auto* image = reinterpret_cast<SDL_Surface*>(block);
    auto* format = reinterpret_cast<SDL_PixelFormat*>(block + sizeof(SDL_Surface));
    format->BitsPerPixel = 8 * kChannels;
    format->BytesPerPixel = kChannels;
    format->Rmask = kRedMask;
    format->Gmask = kGreenMask;
    format->Bmask = kBlueMask;
    format->Amask = kAlphaMask;
    image->format = format;
    image->w = width;
    image->h = height;
    // Rows are tight: a 3x2 image has a pitch of 12 and 24 bytes of pixels.
    image->pitch = width * kChannels;
    image->pixels = block + sizeof(SDL_Surface) + sizeof(SDL_PixelFormat);
    return image;
}

} // namespace

SDL_Surface* ReadImageFile(const std::string& path, bool& opened) {
    std::ifstream file(path, std::ios::binary);
    opened = file.is_open();
    if (!opened)
        return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds; `channels`
    // receives the file's own count and is not used.
    uint8_t* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                            &channels, kChannels);
    if (!pixels)
        return nullptr;
    SDL_Surface* image = NewImage(width, height);
    if (image)
        std::memcpy(image->pixels, pixels, static_cast<size_t>(image->pitch) * height);
    // Reached also when NewImage fails, so the decoder's buffer is released on both paths.
    stbi_image_free(pixels);
    return image;
}

void LockImage(SDL_Surface*) {}

void UnlockImage(SDL_Surface*) {}

void FreeImage(SDL_Surface* image) {
    std::free(image);
}
