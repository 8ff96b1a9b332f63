// Fuzz target: bytes taken as a picture file and loaded the three ways the scenes load pictures (a texture,
// a mipmap chain, a pixel buffer), each drawn once: decoding, conversion to byte-order RGB or RGBA, tight
// rows and the uploads. Built for libFuzzer by `make fuzz`, and as a plain replay of saved inputs for the
// tests.

#include "driver/Show.h"
#include "gfx/GImage.h"
#include "gfx/GPixMap.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string picturePath; // the input, written where the loaders read files

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0 ||
        !SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, SDL_OPENGL)) {
        std::fprintf(stderr, "fuzz_image_load: no OpenGL video mode (is there an X display?): %s\n",
                     SDL_GetError());
        std::exit(1);
    }
    SetUpProjection(SDL_GetVideoSurface());
    char directory[] = "/tmp/show-fuzz-XXXXXX";
    if (!mkdtemp(directory)) {
        std::perror("fuzz_image_load");
        std::exit(1);
    }
    picturePath = std::string(directory) + "/picture.png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(picturePath.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    GImage texture;
    texture.LoadTexture(picturePath);
    texture.Draw();
    GImage mipmaps;
    mipmaps.LoadMipmaps(picturePath);
    mipmaps.Draw();
    GPixMap pixels;
    pixels.LoadTexture(picturePath);
    pixels.Draw();
    return 0;
}
