#pragma once

#include "driver/CPart.h"
#include "gfx/GImage.h"
#include "gfx/GPixMap.h"

// The hero's course towards the target, a fixed step per frame. The hero's x is heroTravel - 1.45.
constexpr float kHeroStartX = -1.45f;
constexpr float kHeroStartY = -0.545f;
constexpr double kLeapX = 0.4;     // the run turns into the leap past this x
constexpr double kTargetY = -0.23; // the leap ends once the hero is up at the target's height

float HeroX(float heroTravel);
// Run step: short of the leap point the hero moves right along the ground. True when it did.
bool RunStep(float& heroTravel);
// Jump step: past the leap point and below the target, the hero moves right and rises by 0.07 x², so the
// curve steepens as it goes. True when it did.
bool JumpStep(float& heroTravel, float& heroY);
// The target bobs a hundredth of a unit up and down around the height the hero leaps to.
float TargetY(float bobPhase);

// The finding scene: the hero runs in and leaps towards a bobbing picture; when it gets there, a spawn
// animation plays and the scene ends with it. The scene never reads its own clock: the hero moves by
// frames, and only the two animations run on time.
class CFinding : public CPart {
public:
    explicit CFinding(SDL_Surface* screen);
    ~CFinding() override;

    bool Init() override; // true whatever fails to load
    void Start() override;
    void Stop() override;
    bool Draw() override; // false in the frame after the spawn animation has shown its last frame
    void Release() override;

    float HeroTravel() const { return heroTravel; }
    float HeroY() const { return heroY; }
    uint32_t SpawnFrame() const { return spawn->Frame(); }

private:
    GPixMap* background = nullptr;
    GImage* target = nullptr;
    GAnim* hero = nullptr;
    GAnim* spawn = nullptr;
    float bobPhase = 0; // radians
    float heroTravel = 0;
    float heroY = kHeroStartY;
};
