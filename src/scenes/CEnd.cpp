#include "scenes/CEnd.h"

#include "scenes/PixelScene.h"

namespace {

// The middle word slides in first, then the top one, then the bottom one; they are drawn top row first, and
// the picture holds until 33 seconds.
const WordSlideScript kEndScript = {
    "data/title_end/bg.png",
    {{"data/title_end/the.png", 256}, {"data/title_end/end.png", 36}, {"data/title_end/00.png", 356}},
    {1, 0, 2},
    {2999999, 6999999, 10999999, 32999999},
};

} // namespace

CEnd::CEnd(SDL_Surface* screen) : CPart(screen), slide(kEndScript) {}

CEnd::~CEnd() {
    Release();
}

bool CEnd::Init() {
    slide.Init();
    return true;
}

void CEnd::Start() {
    StartTimer();
    StartPixelScene();
}

void CEnd::Stop() {
    StopPixelScene();
}

bool CEnd::Draw() {
    return slide.Draw(GetTime());
}

void CEnd::Release() {
    slide.Release();
}
