/*
 * Draws a picture as a flat textured quad and, for a strip of frames, shows one frame by sliding
 * the texture window along it. Loading ends in SetTexParams, which sizes the quad from the decoded
 * surface; Draw then brackets Render with BeginRender and EndRender, which switch the client
 * arrays that Render's pointers feed. SetFrames narrows both the quad and the texture window, so
 * it has to follow the load, which would reset them. After that, Animate and SetFrame change the
 * picture through ShowFrame.
 */
#include "gfx/GImage.h"

#include "gfx/DrawSwitch.h"

namespace {

constexpr float kUnitsPerPixel = 0.0009765625f; // 1/1024: half a design pixel's width per pixel of size
constexpr float kDesignHeight = 768.0f;
constexpr float kImageAspect = 0.75f; // a full-height picture spans y from -0.75 to 0.75
constexpr float kMicrosPerSecond = 1000000.0f;

} // namespace

GImage::GImage() {
    SetWireframe(false);
    SetTextured(true);
}

void GImage::SetVertices(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float corners[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    for (int n = 0; n < 8; ++n)
        vertices[n] = corners[n];
}

void GImage::SetVertices(const float* c0, const float* c1, const float* c2, const float* c3) {
    SetVertices(c0[0], c0[1], c1[0], c1[1], c2[0], c2[1], c3[0], c3[1]);
}

void GImage::SetTexCoords(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3) {
    const float corners[8] = {u0, v0, u1, v1, u2, v2, u3, v3};
    for (int n = 0; n < 8; ++n)
        texCoords[n] = corners[n];
}

void GImage::SetTexCoords(const float* c0, const float* c1, const float* c2, const float* c3) {
    SetTexCoords(c0[0], c0[1], c1[0], c1[1], c2[0], c2[1], c3[0], c3[1]);
}

void GImage::SetTexParams() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Needs a decoded surface, which both loading paths have in place by now. A 512x384 image
    // gives hw = 512/1024 = 0.5 and hh = 384/768 * 0.75 = 0.375, half extents around the object's
    // origin.
    const float hw = static_cast<float>(surface->w) * kUnitsPerPixel;
    const float hh = static_cast<float>(surface->h) / kDesignHeight * kImageAspect;
    SetVertices(-hw, -hh, hw, -hh, hw, hh, -hw, hh);
    SetTexCoords(0, 0, 1, 0, 1, 1, 0, 1);
}

void GImage::BeginRender() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void GImage::EndRender() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void GImage::Render() {
    // With the depth test off, the quad neither hides behind what is already drawn nor writes
    // depth itself.
    if (blend) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    if (DrawingOn())
        glDrawArrays(GL_QUADS, 0, 4);
    // The arrays live in this object: leave no pointer to them behind in the GL state.
    glVertexPointer(2, GL_FLOAT, 0, nullptr);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    if (blend) {
        // Blended images are drawn over a depth-tested scene, which goes on depth-tested afterwards.
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
}

GAnim::GAnim() = default;

void GAnim::SetFrames(uint32_t count, float framePeriod) {
    frameCount = count;
    if (count == 0)
        return;
    period = framePeriod;
    frame = 0;
    if (!surface)
        return; // no image: nothing to size, the strip only counts frames
    const float w = static_cast<float>(surface->w);
    // This comes to 1/count whatever the image's width, and it also serves as the quad's width in
    // world units: 8 frames give 0.125, so x runs from -0.0625 to 0.0625.
    frameWidth = (w / static_cast<float>(count)) / w;
    const float half = frameWidth * 0.5f;
    const float vh = static_cast<float>(surface->h) / kDesignHeight;
    SetVertices(-half, -vh, half, -vh, half, vh, -half, vh);
    // The left-edge coordinates in force now become frame 0's, from which ShowFrame measures every
    // shift. Set up the strip before stepping it, while the whole image is still mapped.
    baseU0 = texCoords[0];
    baseU3 = texCoords[6];
    ShowFrame(0);
}

void GAnim::ShowFrame(uint32_t index) {
    if (!surface)
        return;
    // With 4 frames, index 2 shifts by 2 * 0.25 = 0.5, so u runs from 0.5 to 0.75 when the base is
    // 0. The v coordinates are passed back unchanged.
    const float shift = static_cast<float>(index) * frameWidth;
    SetTexCoords(baseU0 + shift, texCoords[1], baseU0 + shift + frameWidth, texCoords[3],
                 baseU3 + shift + frameWidth, texCoords[5], baseU3 + shift, texCoords[7]);
}

void GAnim::Animate() {
    if (frameCount == 0)
        return;
    if (!timerStarted) {
        timerStarted = true;
        startTime = ReadTimeOfDay();
        elapsed = 0;
        accumulated = 0;
    } else {
        const uint32_t reading = MillisecondMicrosBetween(startTime, ReadTimeOfDay());
        // Readings count from the first call, so the difference is the time since the previous
        // Animate; unsigned subtraction stays right if the reading wraps round.
        const uint32_t step = reading - elapsed;
        elapsed = reading;
        accumulated = static_cast<float>(step) / kMicrosPerSecond + accumulated;
    }
    // With a period of 0.1 and a call every 40 ms, the sum goes 0.04, 0.08, 0.12 and steps on the
    // third call, so a frame lasts 120 ms there.
    if (accumulated > period) {
        frame = (frame + 1) % frameCount;
        accumulated = 0; // the excess over the period is dropped
        ShowFrame(frame);
    }
}

void GAnim::SetFrame(uint32_t index) {
    if (frameCount == 0)
        return;
    frame = index % frameCount;
    ShowFrame(frame);
}
