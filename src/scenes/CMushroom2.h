#pragma once

#include "driver/CPart.h"
#include "scenes/Clouds.h"
#include "scenes/MushroomScript.h"

// A shortened replay of the opening story over another background; at the end the background and the clouds
// vanish and the hero hangs in its rising pose on the black screen.
class CMushroom2 : public CPart {
public:
    explicit CMushroom2(SDL_Surface* screen);
    ~CMushroom2() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;
    virtual void DrawClouds();

private:
    GPixMap* sprites[kMushroomSprites] = {};
    Clouds clouds;
    SpriteScript script;
};
