#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// True when every channel differs by at most `tolerance` (filtering and blending round by a step or two).
bool Near(const Rgba& a, const Rgba& b, int tolerance = 2);

// How a fixture PNG stores its pixels.
enum class PngLayout {
    Rgb,        // 8-bit RGB
    Rgba,       // 8-bit RGBA
    Palette,    // 8-bit palette (colours beyond 256 distinct ones are not supported)
    Grey,       // 8-bit grey: the red channel is written
    GreyAlpha,  // 8-bit grey and alpha
    Rgb16,      // 16 bits per channel RGB
    Interlaced, // 8-bit RGB, Adam7 interlaced
};

using PixelFunction = std::function<Rgba(int x, int y)>;

// Writes a PNG whose pixel (x, y), y down from the top row, is pixel(x, y). Fails the current test on error.
void WritePng(const std::string& path, int width, int height, PngLayout layout, const PixelFunction& pixel);

// A width x height PNG of one colour: RGBA when `colour` is not opaque, RGB otherwise.
void WriteSolidPng(const std::string& path, int width, int height, Rgba colour);

// A fresh temporary directory that becomes the working directory, so a test's own `data/` tree stands where
// the show looks for it. The old working directory comes back, and the tree goes, at destruction.
class FixtureDir {
public:
    FixtureDir();
    ~FixtureDir();
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;

    // `relative` inside the fixture, with its parent directories made.
    std::string Path(const std::string& relative) const;
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};
