#pragma once

#include "driver/CPart.h"
#include "scenes/SpriteScript.h"

// The hero materialises, looks around, runs along the ground and climbs the screen in twelve jumps to a
// perch near the top, while two ships cross behind the front background layer and in front of it.
class CJumpHero : public CPart {
public:
    explicit CJumpHero(SDL_Surface* screen);
    ~CJumpHero() override;

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override;
    void Release() override;

    enum Sprite {
        kBack1,
        kBack2,
        kSpawn1,
        kSpawn2,
        kSpawn3,
        kSpawn4,
        kHeroLeft1,
        kHeroLeft2,  // moving up
        kHeroLeft3,  // moving down
        kHeroRight1, // run frame 0
        kHeroRight2, // run frame 1; moving up
        kHeroRight3, // run frame 2; moving down
        kShip1,
        kShip2,
        kSpriteCount
    };

private:
    GPixMap* sprites[kSpriteCount] = {};
    SpriteScript script;
};
