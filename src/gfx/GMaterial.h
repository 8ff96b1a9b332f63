#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <string>

// An image placed in the corner of a fixed 1024x1024 texture, loaded once on construction. Drawables map
// texture coordinates 0..Width() and 0..Height() to show exactly the image; row 0 is the image's top row.
// Prints "Loading " and the path once the file opens and "Loaded ok" once it decodes; a missing file or an
// empty path prints nothing. An image that does not decode or is larger than the texture leaves it unloaded.
class GTexture {
public:
    static constexpr int kSize = 1024; // texels along each side of the texture

    explicit GTexture(const std::string& path);
    virtual ~GTexture(); // frees the image; the texture lives until the GL context goes away
    GTexture(const GTexture&) = delete;
    GTexture& operator=(const GTexture&) = delete;

    // Decodes `path` and uploads it; on any failure the texture stays unloaded. An upload also sets the
    // texture environment to replace, so the image shows in its own colours whatever the current colour.
    void Load();
    void Bind(); // enables texturing with this texture; does nothing while unloaded

    bool Loaded() const { return loaded; }
    float Width() const { return width; }   // image width / kSize
    float Height() const { return height; } // image height / kSize

protected:
    std::string path;
    bool loaded = false;
    SDL_Surface* surface = nullptr; // owned
    GLuint texture = 0;
    float width = 0;
    float height = 0;
};

// Fixed-function material colours with culling and a texture, sent to OpenGL by Apply. Only front faces
// receive the colours.
class GMaterial {
public:
    // Passed as the shininess exponent to keep the default shininess of 32.
    static constexpr float kDefaultShininessExponent = -111222;

    GMaterial(); // grey, double-sided, shininess 32, no texture
    // Each of ambient, diffuse and specular is null (keep the default) or points at four groups of four
    // floats, whose first floats are taken as r, g, b and a. The shininess becomes 2 to the power of (10 x
    // shininessExponent): 0.5 gives 32, 0.7 gives 128.
    GMaterial(const std::string& texturePath, bool doubleSided, const float (*ambient)[4],
              const float (*diffuse)[4], const float (*specular)[4], float shininessExponent);
    virtual ~GMaterial();
    GMaterial(const GMaterial&) = delete;
    GMaterial& operator=(const GMaterial&) = delete;

    // Sets culling (off when double-sided), the front-face material and binds the texture when it is loaded.
    void Apply();

    const GTexture& Texture() const { return *texture; }

protected:
    GTexture* texture; // owned
    float ambient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    float diffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float shininess = 32.0f; // specular exponent
    bool doubleSided = true;
};
