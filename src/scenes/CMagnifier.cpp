#include "scenes/CMagnifier.h"
#include "scenes/SceneGlState.h"

#include <string>

namespace {

constexpr uint32_t kSceneLength = 16130000; // microseconds of scene time
// The pictures lie a hair beyond the near clipping plane (at 1), so no implementation clips them there.
constexpr float kLayerDepth = 1.001f;

} // namespace

void CMag::Render() {
    if (!loaded)
        return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    GImage::Render();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

float GrowZoomScale(float scale) {
    return static_cast<float>(scale * kZoomGrowth);
}

uint32_t NextZoomLayer(uint32_t layer) {
    return layer + 1 < kZoomLayerCount ? layer + 1 : kZoomChainRestart;
}

void ExchangeZoomPlaces(ZoomPlaces& places) {
    places.outerScale = places.middleScale;
    places.middleScale = places.innerScale;
    places.innerScale = kZoomInnerStart;
    places.outerLayer = NextZoomLayer(places.outerLayer);
    places.middleLayer = NextZoomLayer(places.middleLayer);
    places.innerLayer = NextZoomLayer(places.innerLayer);
}

CMagnifier::CMagnifier(SDL_Surface* screen) : CPart(screen) {}

CMagnifier::~CMagnifier() {
    Release();
}

bool CMagnifier::Init() {
    for (uint32_t i = 0; i < kZoomLayerCount; ++i) {
        layers[i] = new CMag;
        layers[i]->LoadTexture("data/zoom/map" + std::to_string(i) + ".png");
        layers[i]->SetRotation(0, 180, 180); // upright: the texture's row 0 is the top
    }
    return true;
}

void CMagnifier::Start() {
    StartTimer();
    SetFrameBasics();
    SetBlendedTexturedState(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The places restart their scales; the pictures in them stay where the last run left them. Draw sets
    // each picture's scale before it draws it.
    places.outerScale = kZoomOuterStart;
    places.middleScale = kZoomMiddleStart;
    places.innerScale = kZoomInnerStart;
}

void CMagnifier::Stop() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

bool CMagnifier::Draw() {
    glTranslatef(0, 0, -kLayerDepth);
    StepZoom(places, [this](uint32_t layer, float scale) {
        layers[layer]->SetScale(scale, scale, 1);
        layers[layer]->Draw();
    });
    return GetTime() <= kSceneLength;
}

void CMagnifier::Release() {
    for (CMag*& layer : layers)
        DeleteOwned(layer);
}
