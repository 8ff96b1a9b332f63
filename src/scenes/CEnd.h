#pragma once

#include "driver/CPart.h"
#include "scenes/WordSlide.h"

// The end scene: the closing words slide in over the title's background and hold until the show ends.
class CEnd : public CPart {
public:
    explicit CEnd(SDL_Surface* screen);
    ~CEnd() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;

private:
    WordSlide slide;
};
