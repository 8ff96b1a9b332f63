#pragma once

#include "gfx/GPictureHandOn.h"

#include <GL/gl.h>
#include <SDL.h>

#include <string>
#include <vector>

struct Vec3 {
    float x, y, z;
};

// The base of everything the scenes draw: a model transform (translate, then rotate about x, y and z in
// degrees, then scale), an optional colour, the decoded image and the texture made from it. Draw is a fixed
// template around the subclass's Render; it only draws, and moves nothing, so an object may be drawn out of
// turn (the start-up warm-up does).
class GObject {
public:
    GObject();
    virtual ~GObject(); // frees the image (or hands it on); the texture lives until the GL context goes away
    GObject(const GObject&) = delete; // every object is in the list of live ones, once
    GObject& operator=(const GObject&) = delete;

    virtual void LoadTexture(const std::string& path); // single-level texture; "No such texname: " on failure
    virtual void LoadMipmaps(const std::string& path); // full mipmap chain; same failure message
    virtual void Draw();                               // transform, state, BeginRender, Render, EndRender
    virtual void Render() = 0;                         // emits the geometry
    virtual void BeginRender() {}
    virtual void EndRender() {}
    virtual void SetTexParams(); // clamps to the edge, linear filters; runs with the new texture bound

    void SetTextured(bool on) { textured = on; }
    void SetWireframe(bool on) { wireframe = on; }
    void SetPosition(float x, float y, float z) { position = {x, y, z}; }
    void SetPosition(const Vec3& v) { position = v; }
    void SetRotation(float x, float y, float z) { rotation = {x, y, z}; }
    void SetRotation(const Vec3& v) { rotation = v; }
    void SetScale(float x, float y, float z) { scale = {x, y, z}; }
    void SetScale(const Vec3& v) { scale = v; }
    void SetColor(float r, float g, float b, float a);

    // Decodes `path` (relative to the working directory) into `surface`; false when the path is empty, the
    // file cannot be opened (nothing changes) or cannot be decoded (the old image is gone).
    bool LoadImage(const std::string& path);

protected:
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0}; // degrees
    Vec3 scale{1, 1, 1};
    float color[4] = {1, 1, 1, 1};
    bool hasColor = false;
    SDL_Surface* surface = nullptr; // owned
    GLuint texture = 0;             // a pixel map keeps its pixel buffer's name here
    bool loaded = false;
    bool textured = true;
    bool wireframe = false;
    // Set by objects whose Render builds their geometry anew from what the scene set before Draw and leaves
    // nothing behind that later frames read (the tunnel, the metaball surface): while drawing is off
    // (DrawSwitch.h), Draw skips their Render, arithmetic and all.
    bool rebuiltEachFrame = false;

    PictureLoad picture;        // what `surface` was decoded from and how it went to the GL
    GLenum PixelFormat() const; // GL_RGBA when the image has an alpha channel, else GL_RGB
    // Takes over the picture and GL name of a deleted object that loaded `path` alike (GPictureHandOn.h),
    // when this object holds none yet; false, with nothing changed, when there is none to take.
    bool TakeOver(const std::string& path, PictureUpload upload);

private:
    // Loads the image and binds its texture name (made on the first load); false, reported, on failure.
    bool LoadAndBind(const std::string& path);
    void BindTakenOver(); // a texture taken over: bound, this object's parameters set, loaded
};

// Every graphics object alive, oldest first.
const std::vector<GObject*>& LiveGObjects();

// Told of every image path that a loader is asked to open, whether or not the file is there; the tests list
// the show's pictures with it. None by default; null stops the telling.
using ImageLoadObserver = void (*)(const GObject& loader, const std::string& path);
void ObserveImageLoads(ImageLoadObserver observer);
