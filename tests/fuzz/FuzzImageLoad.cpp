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

// The show never deletes its textures and pixel buffers (they live as long as the GL context); a fuzzer
// making three per input would grow without end, so these give theirs back.
class Texture : public GImage {
public:
    ~Texture() override { glDeleteTextures(1, &texture); }
};

class PixelBuffer : public GPixMap {
public:
    ~PixelBuffer() override { glDeleteBuffers(1, &texture); }
};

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
    // The loaders report every undecodable input on standard output; the fuzzer's own report goes to stderr.
    if (!std::freopen("/dev/null", "w", stdout))
        std::exit(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(picturePath.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Texture texture;
    texture.LoadTexture(picturePath);
    texture.Draw();
    Texture mipmaps;
    mipmaps.LoadMipmaps(picturePath);
    mipmaps.Draw();
    PixelBuffer pixels;
    pixels.LoadTexture(picturePath);
    pixels.Draw();
    return 0;
}
