/*
 * Makes picture files for tests, and a temporary directory to hold them. Writing a PNG goes in two
 * stages: the pixel function fills rows in memory, with a palette gathered on the way if the
 * layout needs one, and only then is the file opened and handed to libpng. A failure is a fatal
 * test assertion, which leaves the writing function but not its caller. The directory changes the
 * working directory of the whole process, so fixtures that overlap must be destroyed in reverse
 * order.
 */
#include "TestPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unistd.h>
#include <vector>

// The casts make the channels print as numbers; a uint8_t would go to the stream as a character.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

namespace {

struct LayoutInfo {
    int colorType;
    int bitDepth;
    int channels;
    bool interlaced;
};

LayoutInfo Info(PngLayout layout) {
    switch (layout) {
    case PngLayout::Rgb:
        return {PNG_COLOR_TYPE_RGB, 8, 3, false};
    case PngLayout::Rgba:
        return {PNG_COLOR_TYPE_RGBA, 8, 4, false};
    case PngLayout::Palette:
        return {PNG_COLOR_TYPE_PALETTE, 8, 1, false};
    case PngLayout::Grey:
        return {PNG_COLOR_TYPE_GRAY, 8, 1, false};
    case PngLayout::GreyAlpha:
        return {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, false};
    case PngLayout::Rgb16:
        return {PNG_COLOR_TYPE_RGB, 16, 3, false};
    case PngLayout::Interlaced:
        return {PNG_COLOR_TYPE_RGB, 8, 3, true};
    }
    return {};
}

} // namespace

void WritePng(const std::string& path, int width, int height, PngLayout layout, const PixelFunction& pixel) {
    const LayoutInfo info = Info(layout);
    const int bytesPerSample = info.bitDepth / 8;
    // One buffer per row with no padding: 10 pixels of Rgb16 take 10 * 3 * 2 = 60 bytes.
    std::vector<std::vector<png_byte>> rows(height,
                                            std::vector<png_byte>(width * info.channels * bytesPerSample));
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    // Gives each colour its index in order of first appearance. Alpha is part of the key, so the
    // same RGB at two alphas takes two entries.
    std::map<std::tuple<int, int, int, int>, int> paletteIndex;

    for (int y = 0; y < height; ++y) {
        png_byte* out = rows[y].data();
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            auto put = [&](uint8_t v) {
                for (int i = 0; i < bytesPerSample; ++i)
                    *out++ = v; // 16-bit samples repeat the byte: 0xab becomes 0xabab
            };
            switch (layout) {
            case PngLayout::Palette: {
                const auto key = std::make_tuple(c.r, c.g, c.b, c.a);
                auto found = paletteIndex.find(key);
                if (found == paletteIndex.end()) {
                    // The size before the push is the new entry's index, so the palette and its
                    // alphas must grow together to stay in step with the map.
                    found = paletteIndex.emplace(key, static_cast<int>(palette.size())).first;
                    palette.push_back({c.r, c.g, c.b});
                    paletteAlpha.push_back(c.a);
                }
                *out++ = static_cast<png_byte>(found->second);
                break;
            }
            case PngLayout::Grey:
                put(c.r);
                break;
            case PngLayout::GreyAlpha:
                put(c.r);
                put(c.a);
                break;
            case PngLayout::Rgba:
                put(c.r), put(c.g), put(c.b), put(c.a);
                break;
            // Rgb, Rgb16 and Interlaced all come here and drop the alpha; they differ only in
            // sample size and in the header.
            default:
                put(c.r), put(c.g), put(c.b);
                break;
            }
        }
    }
    // Indices were cut to a byte above, so a 257th colour would have wrapped to index 0. Stopping
    // here means that no file is created for such a picture.
    ASSERT_LE(palette.size(), 256u) << "too many colours for a paletted fixture";

    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << "cannot write " << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pngInfo = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a non-zero value, so it must be
    // set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &pngInfo);
        std::fclose(file);
        FAIL() << "libpng failed writing " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, pngInfo, width, height, info.bitDepth, info.colorType,
                 info.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout == PngLayout::Palette) {
        png_set_PLTE(png, pngInfo, palette.data(), static_cast<int>(palette.size()));
        // The transparency chunk is written only when some entry is not opaque, so an opaque
        // palette decodes without alpha.
        bool anyTransparent = false;
        for (png_byte a : paletteAlpha)
            anyTransparent |= a != 255;
        if (anyTransparent)
            png_set_tRNS(png, pngInfo, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    }
    // These point into the row buffers, which must stay in place until png_write_png returns. The
    // rows are given whole even for Adam7, as libpng splits them into passes itself.
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    png_set_rows(png, pngInfo, rowPointers.data());
    png_write_png(png, pngInfo, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &pngInfo);
    std::fclose(file);
}

void WriteSolidPng(const std::string& path, int width, int height, Rgba colour) {
    WritePng(path, width, height, colour.a == 255 ? PngLayout::Rgb : PngLayout::Rgba,
             [colour](int, int) { return colour; });
}

// The old working directory is read before the body changes it. mkdtemp replaces the X characters
// in place, which is why the pattern is a writable array and not a string literal.
FixtureDir::FixtureDir() : previous(std::filesystem::current_path()) {
    char pattern[] = "/tmp/show-fixture-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directories(root / "data");
    std::filesystem::current_path(root);
}

// Leaves the directory before removing it, so the process is not left in a deleted one. The error
// code keeps a failed removal from throwing out of the destructor.
FixtureDir::~FixtureDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Touches the disk although const: "data/zoom/map0.png" makes data/zoom, but not the file itself.
std::string FixtureDir::Path(const std::string& relative) const {
    const std::filesystem::path full = root / relative;
    std::filesystem::create_directories(full.parent_path());
    return full.string();
}
