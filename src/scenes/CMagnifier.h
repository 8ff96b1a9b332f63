#pragma once

#include "driver/CPart.h"
#include "gfx/GImage.h"

#include <cstdint>

// One picture of the zoom. It always draws alpha-blended and without depth test, so the smaller pictures,
// drawn last, lie over the larger ones and their alpha decides what of the larger ones shows through.
class CMag : public GImage {
public:
    void Render() override; // draws nothing when the picture failed to load
};

constexpr uint32_t kZoomLayerCount = 10;  // pictures "data/zoom/map0.png" to "data/zoom/map9.png"
constexpr uint32_t kZoomChainRestart = 1; // after the last picture the chain goes on with picture 1, not 0
constexpr float kZoomOuterStart = 1.0f;
constexpr float kZoomMiddleStart = 0.050000012f; // a hair above 0.05f: it sets which frame exchanges first
constexpr float kZoomInnerStart = 0.002f;
constexpr double kZoomGrowth = 1.1; // per frame, for every place

// The three places of the zoom, outer to inner. The scales belong to the places, not to the pictures: a
// picture takes the scale of the place it occupies.
struct ZoomPlaces {
    float outerScale = kZoomOuterStart;
    float middleScale = kZoomMiddleStart;
    float innerScale = kZoomInnerStart;
    uint32_t outerLayer = 0; // indices of the pictures in the three places
    uint32_t middleLayer = 1;
    uint32_t innerLayer = 2;
};

// A place's scale one frame later: the product in double precision, stored in single.
float GrowZoomScale(float scale);
// The picture that follows `layer` in the chain.
uint32_t NextZoomLayer(uint32_t layer);
// Drops the outer picture, moves the middle and inner ones out one place and starts the next picture of
// the chain as a new tiny inner one.
void ExchangeZoomPlaces(ZoomPlaces& places);

// One frame of the zoom: every place grows, outer first, and draw(layer, scale) runs right after each; then,
// once the middle picture has reached full size, the places exchange. True when they did.
template <class DrawLayer> bool StepZoom(ZoomPlaces& places, DrawLayer draw) {
    places.outerScale = GrowZoomScale(places.outerScale);
    draw(places.outerLayer, places.outerScale);
    places.middleScale = GrowZoomScale(places.middleScale);
    draw(places.middleLayer, places.middleScale);
    places.innerScale = GrowZoomScale(places.innerScale);
    draw(places.innerLayer, places.innerScale);
    if (places.middleScale < 1.0f)
        return false;
    ExchangeZoomPlaces(places);
    return true;
}

// The zoom scene: an endless dive through a chain of nested pictures, three on the screen at once.
class CMagnifier : public CPart {
public:
    explicit CMagnifier(SDL_Surface* screen);
    ~CMagnifier() override;

    bool Init() override; // loads the ten pictures; true whatever fails to load
    void Start() override;
    void Stop() override;
    bool Draw() override; // false once the closing clock reading is past the scene's length
    void Release() override;

    const ZoomPlaces& Places() const { return places; }

private:
    CMag* layers[kZoomLayerCount] = {};
    ZoomPlaces places;
};
