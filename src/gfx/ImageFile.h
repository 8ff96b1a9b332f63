#pragma once

#include <SDL.h>

#include <string>

// Pictures as the graphics layer holds them: an image file decoded into a surface of 8-bit R, G, B (, A)
// bytes, as DecodeImage makes it, whose pixels are reached between LockImage and UnlockImage. A browser's
// multimedia library keeps its surfaces elsewhere, so there these surfaces are the program's own.

// Decodes the file at `path` (relative to the working directory). `opened` is false, and the result null,
// when the file cannot be opened; the result is null when it cannot be decoded.
SDL_Surface* ReadImageFile(const std::string& path, bool& opened);
void LockImage(SDL_Surface* image);
void UnlockImage(SDL_Surface* image);
void FreeImage(SDL_Surface* image); // null does nothing

// The multimedia library's decoder behind ReadImageFile (not in the browser's build, which has its own).
// Decodes an image file. Whatever the file's pixel layout (paletted, grey, grey with alpha, 16 bits per
// channel, colour-keyed), the surface comes back as 8-bit R, G, B bytes, or R, G, B, A when the image carries
// transparency, which is what every upload of the graphics layer takes. Null when the file cannot be decoded.
// `stream` is always closed.
SDL_Surface* DecodeImage(SDL_RWops* stream);

// True when the surface holds 8-bit R, G, B (3 bytes) or R, G, B, A (4 bytes) in that order in memory.
bool IsByteOrderRGBOrRGBA(const SDL_Surface* surface);
