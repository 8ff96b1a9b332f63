#include "RenderCommands.h"
#include "RgbImage.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The sRGB decoding of relative luminance as the accessibility guidelines give it, one entry per byte.
std::array<float, 256> LinearLevels() {
    std::array<float, 256> levels{};
    for (int byte = 0; byte < 256; ++byte) {
        const double s = byte / 255.0;
        levels[byte] = static_cast<float>(s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
    }
    return levels;
}

// Each cell x cell block of `frame` as the mean of its linear red, green and blue, top row first.
std::vector<float> CellLight(const RgbImage& frame, int cell, const std::array<float, 256>& levels) {
    const int width = frame.width / cell;
    const int height = frame.height / cell;
    std::vector<float> light(static_cast<size_t>(width) * height * 3, 0.0f);
    for (int y = 0; y < height * cell; ++y) {
        float* row = &light[static_cast<size_t>(y / cell) * width * 3];
        const uint8_t* pixel = frame.At(0, y);
        for (int x = 0; x < width * cell; ++x, pixel += 3)
            for (int c = 0; c < 3; ++c)
                row[(x / cell) * 3 + c] += levels[pixel[c]];
    }
    const float area = static_cast<float>(cell * cell);
    for (float& value : light)
        value /= area;
    return light;
}

} // namespace

// The stream starts with one text line, "vrolp-light WIDTH HEIGHT CELL" and the scenes' class names; then
// every presented frame as its tick and scene (two 32-bit integers) and WIDTH x HEIGHT cells of three 32-bit
// floats, all in the machine's byte order.
int RunLight(OfflineShow& show, const RenderOptions& options) {
    const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(options.out.c_str(), "wb"), std::fclose);
    if (!out) {
        std::fprintf(stderr, "show-render: cannot write %s\n", options.out.c_str());
        return 1;
    }
    const int cell = options.cellPixels;
    std::string header = "vrolp-light " + std::to_string(kScreenWidth / cell) + " " +
                         std::to_string(kScreenHeight / cell) + " " + std::to_string(cell);
    for (int i = 0; i < show.SceneCount(); ++i)
        header += " " + show.SceneName(i);
    header += "\n";
    bool written = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size();

    const std::array<float, 256> levels = LinearLevels();
    const int lengthTicks = options.lengthSeconds > 0 ? NearestTick(options.lengthSeconds) : 0; // 0: all
    const bool ended =
        written &&
        show.Play(
            [&](const PresentedTick& presented) {
                const std::vector<float> light =
                    CellLight(ReadBackFrame(kScreenWidth, kScreenHeight), cell, levels);
                const int32_t place[2] = {presented.tick, presented.scene};
                written = std::fwrite(place, sizeof place, 1, out.get()) == 1 &&
                          std::fwrite(light.data(), sizeof(float), light.size(), out.get()) == light.size();
                return written;
            },
            lengthTicks);
    if (!written || std::fflush(out.get()) != 0) {
        std::fprintf(stderr, "show-render: cannot write %s\n", options.out.c_str());
        return 1;
    }
    return ended ? 0 : 1;
}
