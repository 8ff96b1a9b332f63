/*
 * Keeps fixed-function material colours together with a texture that holds one image in its
 * corner. A GMaterial creates and owns its GTexture, which decodes and uploads in its constructor,
 * so a GL context must be current by then. Apply sends the culling choice and colours and then
 * binds the texture, which does nothing unless the load succeeded.
 */
#include "gfx/GMaterial.h"

#include "gfx/ImageFile.h"
#include "gfx/Surface.h"

#include <cmath>
#include <cstdio>

namespace {

// Takes the first float of each of the four groups as r, g, b and a; null keeps the default.
void TakeColour(const float (*groups)[4], float* colour) {
    if (!groups)
        return;
    for (int i = 0; i < 4; ++i)
        colour[i] = groups[i][0];
}

void Say(const char* text, const std::string& detail = "") {
    std::printf("%s%s\n", text, detail.c_str());
    std::fflush(stdout);
}

} // namespace

GTexture::GTexture(const std::string& path) : path(path) {
    Load();
}

GTexture::~GTexture() {
    FreeImage(surface);
}

void GTexture::Load() {
    if (path.empty())
        return;
    bool opened = false;
    SDL_Surface* decoded = ReadImageFile(path, opened);
    // A file that does not open returns before anything is released, so a reload keeps the earlier
    // image and texture; once the file opens, the earlier image is gone even if decoding then
    // fails.
    if (!opened)
        return;
    Say("Loading ", path);
    FreeImage(surface);
    loaded = false;
    surface = decoded;
    if (!surface)
        return;
    if (surface->w > kSize || surface->h > kSize) {
        // Refused here rather than left to OpenGL, so an oversized image never reports "Loaded ok".
        Say("Too large for a texture: ", path);
        FreeImage(surface);
        surface = nullptr;
        return;
    }
    Say("Loaded ok");

    // A reload keeps the same texture name and replaces its contents.
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    LockImage(surface);
    const GLenum format = surface->format->BytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    // Null pixels only reserve the full square; the image is copied into its corner below, and
    // texels beyond it stay undefined. Drawables therefore have to stop at Width() and Height().
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter needs a mipmap chain, and with only level 0 uploaded the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const TightRows rows(surface);
    const TightUnpack unpack;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface->w, surface->h, format, GL_UNSIGNED_BYTE, rows.Data());
    // A 640x480 image gives a width of 0.625 and a height of 0.46875.
    width = surface->w * (1.0f / kSize);
    height = surface->h * (1.0f / kSize);
    UnlockImage(surface);
    loaded = true;
}

void GTexture::Bind() {
    // Leaves the texturing state as it was, so an earlier object's texture can still be enabled.
    if (!loaded)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

GMaterial::GMaterial() : texture(new GTexture("")) {}

GMaterial::GMaterial(const std::string& texturePath, bool doubleSided, const float (*ambient)[4],
                     const float (*diffuse)[4], const float (*specular)[4], float shininessExponent)
    : texture(new GTexture(texturePath)), doubleSided(doubleSided) {
    TakeColour(ambient, this->ambient);
    TakeColour(diffuse, this->diffuse);
    TakeColour(specular, this->specular);
    // The marker is compared exactly, so only that very constant keeps the default. OpenGL accepts
    // a shininess from 0 to 128, which puts the usable exponents at 0.7 or below.
    if (shininessExponent != kDefaultShininessExponent)
        shininess = static_cast<float>(std::pow(2.0, static_cast<double>(10.0f * shininessExponent)));
}

GMaterial::~GMaterial() {
    delete texture;
}

void GMaterial::Apply() {
    // Culling is global state and stays as set here for whatever is drawn next.
    if (doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    texture->Bind();
}
