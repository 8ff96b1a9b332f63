#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, top row first, rows tightly packed.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width x height x 3

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3, 0) {}
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Points GL's reads at the frame being drawn: the colour attachment of the framebuffer object that the
// multimedia library may draw the window into, else the window's back buffer, or its only buffer where the
// X server gave a single-buffered context.
void ReadFromFrameBeingDrawn();

// The frame being drawn (what the next swap would show), top row first.
RgbImage ReadBackFrame(int width, int height);

// `source` shrunk by a whole factor, each pixel the average of a factor x factor block.
RgbImage Shrink(const RgbImage& source, int factor);

// Copies `source` into `target` with its top-left corner at (x, y); parts outside `target` are cut off.
void Paste(RgbImage& target, const RgbImage& source, int x, int y);

// Peak signal-to-noise ratio of `b` against `a`, two pictures of one size, over every channel, in dB;
// infinite when they are equal.
double PsnrDb(const RgbImage& a, const RgbImage& b);

// Reads a PNG as 8-bit RGB. On failure returns false with the reason in `error`.
bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

// Writes `image` as an 8-bit RGB PNG. On failure returns false with the reason in `error`.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);
