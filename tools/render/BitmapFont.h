#pragma once

#include "RgbImage.h"

#include <string>

// A tiny built-in 5x7 pixel font for labels: digits, capital letters (small letters print as capitals) and a
// little punctuation; anything else prints as '?'.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = kGlyphWidth + 1; // one blank column between letters

struct RgbColour {
    uint8_t r, g, b;
};

// Draws `text` with its top-left corner at (x, y), each font pixel a scale x scale square; cut off at the
// image's edges.
void DrawText(RgbImage& image, int x, int y, const std::string& text, int scale, RgbColour colour);

// Width in pixels of `text` drawn at `scale`.
int TextWidth(const std::string& text, int scale);
