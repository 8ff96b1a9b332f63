#include "scenes/CFinding.h"

#include "scenes/SceneGlState.h"

#include <cmath>

namespace {

constexpr float kViewDepth = 2.5f;
constexpr float kTargetX = 0.83f;
constexpr float kSpawnY = -0.2f;
constexpr float kStep = 0.01f;       // world units per frame, running and leaping alike
constexpr double kRiseFactor = 0.07; // the leap rises by this times x² per frame
constexpr double kBobHeight = 0.01;
constexpr float kBobStep = 0.1f; // radians per frame
constexpr uint32_t kHeroFrames = 4;
constexpr float kHeroPeriod = 0.1f;    // seconds per frame
constexpr uint32_t kHeroLeapFrame = 1; // held for the whole leap
constexpr uint32_t kSpawnFrames = 8;
constexpr float kSpawnPeriod = 0.5f;
constexpr uint32_t kSpawnLastFrame = kSpawnFrames - 1;

} // namespace

float HeroX(float heroTravel) {
    return heroTravel + kHeroStartX;
}

bool RunStep(float& heroTravel) {
    if (!(HeroX(heroTravel) < kLeapX))
        return false;
    heroTravel += kStep;
    return true;
}

bool JumpStep(float& heroTravel, float& heroY) {
    if (!(HeroX(heroTravel) > kLeapX && heroY < kTargetY))
        return false;
    heroTravel += kStep;
    const float x = HeroX(heroTravel);
    heroY = static_cast<float>(heroY + kRiseFactor * (x * x));
    return true;
}

float TargetY(float bobPhase) {
    return static_cast<float>(kBobHeight * std::sin(static_cast<double>(bobPhase)) + kTargetY);
}

CFinding::CFinding(SDL_Surface* screen) : CPart(screen) {}

CFinding::~CFinding() {
    Release();
}

bool CFinding::Init() {
    background = new GPixMap;
    background->LoadTexture("data/finding/bg.png");

    target = new GImage;
    target->LoadMipmaps("data/finding/OO.png");
    target->blend = true;
    target->SetPosition(kTargetX, static_cast<float>(kTargetY), 0);
    target->SetRotation(0, 180, 180); // upright: the texture's row 0 is the top

    hero = new GAnim;
    hero->LoadTexture("data/finding/hero_right_1.png");
    hero->SetFrames(kHeroFrames, kHeroPeriod);
    hero->blend = true;
    hero->SetRotation(0, 180, 180);
    heroY = kHeroStartY;
    heroTravel = 0;
    hero->SetPosition(kHeroStartX, kHeroStartY, 0);

    spawn = new GAnim;
    spawn->LoadTexture("data/finding/spawn.png");
    spawn->SetFrames(kSpawnFrames, kSpawnPeriod);
    spawn->blend = true;
    spawn->SetRotation(0, 180, 180);
    spawn->SetPosition(kTargetX, kSpawnY, 0);
    return true;
}

void CFinding::Start() {
    StartTimer();
    SetTexturedDepthState();
}

void CFinding::Stop() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
}

bool CFinding::Draw() {
    glTranslatef(0, 0, -kViewDepth);
    bobPhase += kBobStep;
    background->Draw();

    // In the frame that takes the run past the leap point the jump step runs too: the hero moves twice.
    RunStep(heroTravel);
    JumpStep(heroTravel, heroY);

    if (heroY < kTargetY) {
        target->SetPosition(kTargetX, TargetY(bobPhase), 0);
        target->Draw();
        const float x = HeroX(heroTravel);
        if (x < kLeapX)
            hero->Animate();
        else
            hero->SetFrame(kHeroLeapFrame);
        // Drawn before it moves: each frame shows the previous frame's place.
        hero->Draw();
        hero->SetPosition(x, heroY, 0);
        return true;
    }
    if (spawn->Frame() >= kSpawnLastFrame)
        return false; // this last frame shows the background alone
    spawn->Animate();
    spawn->Draw();
    return true;
}

void CFinding::Release() {
    DeleteOwned(background);
    DeleteOwned(target);
    DeleteOwned(hero);
    DeleteOwned(spawn);
}
