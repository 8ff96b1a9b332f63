#pragma once

#include "driver/Clock.h"
#include "gfx/GObject.h"

#include <cstdint>

// A textured flat quad in the object's x-y plane, drawn with vertex arrays. Loading an image sizes the quad
// to it in design units (one unit is 512 pixels; a 1024x768 picture spans -1..1 by -0.75..0.75) and maps
// the whole image onto it. Texture row 0 is the image's top, so scenes turn it upright with rotation
// (0, 180, 180).
class GImage : public GObject {
public:
    GImage();

    // Corners 0..3 (bottom-left, bottom-right, top-right, top-left), x and y in world units.
    void SetVertices(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    void SetVertices(const float* c0, const float* c1, const float* c2, const float* c3); // (x, y) pairs
    // Texture coordinates of corners 0..3, u and v.
    void SetTexCoords(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
    void SetTexCoords(const float* c0, const float* c1, const float* c2, const float* c3); // (u, v) pairs

    const float* Vertices() const { return vertices; }   // 4 corners x (x, y)
    const float* TexCoords() const { return texCoords; } // 4 corners x (u, v)

    void Render() override;       // blended (depth test off meanwhile) when `blend` is set
    void BeginRender() override;  // vertex and texture coordinate arrays on
    void EndRender() override;    // and off again
    void SetTexParams() override; // linear, GL_CLAMP; resets the quad to the image's size

    bool blend = false; // draw alpha-blended; set directly by the scenes

protected:
    // Zero until an image loads, so an image whose file is missing draws nothing.
    float vertices[8] = {};
    float texCoords[8] = {};
};

// A GImage whose picture is a horizontal strip of equally wide frames; it shows one at a time and steps to
// the next on its own clock, at most one step per Animate.
class GAnim : public GImage {
public:
    GAnim();

    // `count` frames, each shown for more than `period` seconds. Without a loaded image the count, period
    // and frame 0 are still set (so the strip steps on its clock) but the quad is left as it is; a count of
    // 0 leaves the strip unset.
    void SetFrames(uint32_t count, float period);
    void Animate();                // once per drawn frame, before Draw; the first call starts the clock
    void SetFrame(uint32_t index); // shows frame index modulo the count at once; the clock is untouched
    uint32_t Frame() const { return frame; } // the frame shown

private:
    void ShowFrame(uint32_t index);

    uint32_t frameCount = 0; // 0 while the strip is not set up
    float period = 0;        // seconds a frame stays
    float frameWidth = 0;    // texture units
    uint32_t frame = 0;
    TimeOfDay startTime{0, 0};
    bool timerStarted = false;
    float accumulated = 0; // seconds gathered since the last step
    uint32_t elapsed = 0;  // clock reading at the previous Animate, microseconds
    float baseU0 = 0;      // u of corners 0 and 3 for frame 0
    float baseU3 = 0;
};
