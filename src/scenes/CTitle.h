#pragma once

#include "driver/CPart.h"
#include "scenes/WordSlide.h"

// The title scene: three title words slide in over the background, one after another, then hold.
class CTitle : public CPart {
public:
    explicit CTitle(SDL_Surface* screen);
    ~CTitle() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;

private:
    WordSlide slide;
};
