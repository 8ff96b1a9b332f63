/*
 * Plays a fixed three-word slide as a scene: Init loads the pictures, Start sets the clock and the
 * blending state, and each Draw passes one clock reading to the slide, whose answer becomes the
 * scene's own.
 */
#include "scenes/CTitle.h"

#include "scenes/PixelScene.h"

namespace {

// Top, middle and bottom row, sliding in in that order.
const WordSlideScript kTitleScript = {
    "data/title_end/bg.png",
    {{"data/title_end/find.png", 36}, {"data/title_end/the.png", 256}, {"data/title_end/vrolp.png", 356}},
    {0, 1, 2},
    {3251999, 4640999, 6053999, 10296999},
};

} // namespace

CTitle::CTitle(SDL_Surface* screen) : CPart(screen), slide(kTitleScript) {}

CTitle::~CTitle() {
    Release();
}

bool CTitle::Init() {
    slide.Init();
    return true;
}

void CTitle::Start() {
    StartTimer();
    StartPixelScene();
}

void CTitle::Stop() {
    StopPixelScene();
}

bool CTitle::Draw() {
    return slide.Draw(GetTime());
}

void CTitle::Release() {
    slide.Release();
}
