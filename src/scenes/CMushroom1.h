#pragma once

#include "driver/CPart.h"
#include "scenes/Clouds.h"
#include "scenes/MushroomScript.h"

// The opening scene: the hero walks in under drifting clouds, looks around, walks on, rises and comes down,
// and four spawn frames flash where it landed.
class CMushroom1 : public CPart {
public:
    explicit CMushroom1(SDL_Surface* screen);
    ~CMushroom1() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;
    virtual void DrawClouds();

private:
    enum SpawnSprite { kSpawn1 = kMushroomSprites, kSpawn2, kSpawn3, kSpawn4, kSpriteCount };
    static const ScriptRow kLandingRows[];

    GPixMap* sprites[kSpriteCount] = {};
    Clouds clouds;
    SpriteScript script;
};
