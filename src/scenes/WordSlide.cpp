#include "scenes/WordSlide.h"

#include "driver/CPart.h"
#include "gfx/GPixMap.h"

namespace {

// 200 pixels to the right, stopping at 0.
float SlideStep(float x) {
    x += WordSlide::kSlideStep;
    return x >= 0 ? 0 : x;
}

} // namespace

WordSlide::WordSlide(const WordSlideScript& script) : script(script) {}

WordSlide::~WordSlide() {
    Release();
}

void WordSlide::Init() {
    background = new GPixMap;
    background->LoadTexture(script.background);
    for (int i = 0; i < WordSlideScript::kWords; ++i) {
        words[i] = new GPixMap;
        words[i]->LoadTexture(script.words[i].path);
        words[i]->SetPos(wordX[i], script.words[i].y);
    }
}

bool WordSlide::Draw(uint32_t t) {
    if (background)
        background->Draw();
    // The words are placed before the state moves them, so each new x shows in the following frame.
    for (int i : script.drawOrder) {
        if (words[i]) {
            words[i]->SetPos(wordX[i], script.words[i].y);
            words[i]->Draw();
        }
    }
    if (state == kFinished)
        return false;
    if (state > 0)
        wordX[state - 1] = SlideStep(wordX[state - 1]);
    // One step per frame at most, so after a stall every state still lasts a frame.
    if (t > script.thresholds[state])
        ++state;
    return true;
}

void WordSlide::Release() {
    for (int i = WordSlideScript::kWords - 1; i >= 0; --i)
        DeleteOwned(words[i]);
    DeleteOwned(background);
}
