#include "scenes/CCredits.h"
#include "scenes/SceneGlState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kSceneLength = 18400000; // microseconds of scene time
constexpr float kViewDepth = 1.81f;         // where a 1024x768 picture fills the screen
constexpr float kScrollStep = 0.01f;        // texture widths per frame
constexpr float kShipTurnStep = 0.1f;       // radians per frame
constexpr double kShipRadius = 0.1;
constexpr double kShipCentreY = 0.2;

} // namespace

std::string GreetPath(int number) {
    char path[32];
    std::snprintf(path, sizeof path, "data/credits/%02d.png", number);
    return path;
}

Vec3 ShipPosition(float angleX, float angleY) {
    return {static_cast<float>(kShipRadius * std::sin(static_cast<double>(angleX))),
            static_cast<float>(kShipCentreY + kShipRadius * std::cos(static_cast<double>(angleY))), 0};
}

CGreet::CGreet(float speed) : speed(speed) {}

void CGreet::Render() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    GImage::Render();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void CBack::Render() {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(scroll, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    GImage::Render();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void CBack::Slide() {
    scroll += kScrollStep;
}

void CBack::SetTexParams() {
    GImage::SetTexParams();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

CCredits::CCredits(SDL_Surface* screen) : CPart(screen) {}

CCredits::~CCredits() {
    Release();
}

bool CCredits::Init() {
    // The order of the rand draws fixes every start place and speed: keep it.
    for (int i = 0; i < kGreetCount; ++i) {
        const float speed = RandomRange(0.01f, 0.04f);
        greets[i] = new CGreet(speed);
        greets[i]->LoadMipmaps(GreetPath(i + 1));
        greets[i]->SetRotation(0, 180, 180); // upright: the texture's row 0 is the top
        const float y = RandomRange(-0.6f, 0.6f);
        const float x = RandomRange(1.0f, 5.0f); // on or beyond the right edge
        greets[i]->SetPosition(x, y, 0);
    }
    background = new CBack;
    background->LoadMipmaps("data/credits/bg.png");
    background->SetRotation(0, 180, 180);

    cat = new GImage;
    catSpeed = RandomRange(-0.006f, -0.01f);
    catX = RandomRange(-1.0f, -3.0f); // on or beyond the left edge
    catY = RandomRange(-0.6f, 0.6f);
    cat->LoadMipmaps("data/credits/cat.png");
    cat->SetRotation(0, 180, 180);
    cat->SetPosition(catX, catY, 0);
    cat->blend = true;

    ship = new GImage;
    ship->LoadTexture("data/credits/ship.png");
    ship->SetRotation(0, 180, 180);
    ship->blend = true;
    return true;
}

void CCredits::Start() {
    StartTimer();
    SetFrameBasics();
    // Only the first frame's background is drawn with this: every blended object turns blending off after it.
    SetBlendedTexturedState(GL_ONE, GL_ONE_MINUS_DST_ALPHA);
}

void CCredits::Stop() {
    glColor3f(1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

bool CCredits::Draw() {
    const uint32_t t = GetTime();
    glTranslatef(0, 0, -kViewDepth);
    background->Draw();
    background->Slide();

    // The cat is drawn before it moves: each frame shows the previous frame's place.
    catX -= catSpeed;
    cat->Draw();
    cat->SetPosition(catX, catY, 0);

    ship->SetPosition(ShipPosition(shipAngleX, shipAngleY));
    shipAngleX += kShipTurnStep;
    shipAngleY += kShipTurnStep;
    ship->Draw();

    for (CGreet* greet : greets) {
        greet->Draw();
        greet->Fly();
    }
    return t <= kSceneLength;
}

void CCredits::Release() {
    for (CGreet*& greet : greets)
        DeleteOwned(greet);
    DeleteOwned(cat);
    DeleteOwned(background);
    DeleteOwned(ship);
}
