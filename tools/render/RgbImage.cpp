/*
 * Moves pictures between OpenGL, memory and PNG files, and shrinks, pastes and compares them in
 * memory. The functions share the layout of RgbImage, three bytes a pixel with no padding between
 * rows, which lets them copy whole rows with memcpy and hand the buffer straight to libpng.
 */
#include "RgbImage.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

void ReadFromFrameBeingDrawn() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer != 0) {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return;
    }
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
}

RgbImage ReadBackFrame(int width, int height) {
    RgbImage frame(width, height);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(frame.pixels.size());
    ReadFromFrameBeingDrawn();
    // GL pads rows to 4 bytes by default: a row 5 pixels wide would take 16 bytes, not 15, and the
    // read would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's row 0 is the bottom of the screen.
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.At(0, y), &bottomUp[(height - 1 - y) * rowBytes], rowBytes);
    return frame;
}

double PsnrDb(const RgbImage& a, const RgbImage& b) {
    double squares = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double difference = static_cast<double>(a.pixels[i]) - b.pixels[i];
        squares += difference * difference;
    }
    constexpr double kPeak = 255;
    // Equal pictures would divide by zero below. For scale, a difference of 1 in each byte gives
    // about 48.1 dB.
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(kPeak * kPeak * static_cast<double>(a.pixels.size()) / squares);
}

bool ReadPng(const std::string& path, RgbImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str())) {
        // Asking for this format between the two calls makes libpng convert other kinds of PNG, so
        // three bytes a pixel are enough. The row stride of 0 below means tightly packed rows.
        png.format = PNG_FORMAT_RGB;
        image = RgbImage(png.width, png.height);
        if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
            return true;
    }
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
}

// When `factor` does not divide a side, the leftover columns or rows are dropped: 1024 by 3 gives
// 341 and leaves out the last column.
RgbImage Shrink(const RgbImage& source, int factor) {
    RgbImage small(source.width / factor, source.height / factor);
    const int area = factor * factor;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += source.At(x * factor + dx, y * factor + dy)[c];
                // Half the area is added to round to nearest: a sum of 10 over 4 pixels gives 12 /
                // 4 = 3, where plain division would give 2.
                small.At(x, y)[c] = static_cast<uint8_t>((sum + area / 2) / area);
            }
    return small;
}

void Paste(RgbImage& target, const RgbImage& source, int x, int y) {
    const int left = std::max(0, x);
    const int right = std::min(target.width, x + source.width);
    // With no overlap the width would be zero or negative, and a negative one turns into a huge
    // size in memcpy.
    if (left >= right)
        return;
    // For x = -2 copying starts at target column 0 and source column 2; rows are clipped the same
    // way by the loop's bounds.
    for (int row = std::max(0, y); row < std::min(target.height, y + source.height); ++row)
        std::memcpy(target.At(left, row), source.At(left - x, row - y),
                    static_cast<size_t>(right - left) * 3);
}

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing " + path;
        return false;
    }
    // Filled before setjmp, because a jump back from libpng runs no destructors.
    std::vector<png_const_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.At(0, y);
    // libpng reports errors in the calls below by jumping back here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk only now, and the result of the closing fclose is
    // not looked at.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
