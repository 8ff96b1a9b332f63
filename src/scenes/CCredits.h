#pragma once

#include "driver/CPart.h"
#include "gfx/GImage.h"
#include "scenes/RandomRange.h"

#include <string>

// A credit image that flies left by its own speed each frame and glows additively over everything drawn.
class CGreet : public GImage {
public:
    explicit CGreet(float speed); // world units per frame
    void Render() override;
    void Fly() { position.x -= speed; } // one frame's flight, after the draw: the new x shows next frame

    float Speed() const { return speed; }
    const Vec3& Position() const { return position; }

private:
    float speed;
};

// The background: its texture slides left a hundredth of its width per frame and repeats without end.
class CBack : public GImage {
public:
    void Render() override;
    void SetTexParams() override; // GImage's, then repeat in both directions
    void Slide();                 // one frame's slide, after the draw

    float Scroll() const { return scroll; } // texture units the picture has slid so far

private:
    float scroll = 0;
};

constexpr int kGreetCount = 12;

// "data/credits/01.png" to "data/credits/12.png" for greets 1 to 12.
std::string GreetPath(int number);
// The ship circles (0, 0.2) clockwise on the screen, starting at the top.
Vec3 ShipPosition(float angleX, float angleY);

// The credits scene: credit images fly in from the right over a scrolling background with a drifting cat
// and a circling ship. Start places and speeds come from rand at Init; all motion is a fixed step per frame.
class CCredits : public CPart {
public:
    explicit CCredits(SDL_Surface* screen);
    ~CCredits() override;

    bool Init() override; // 39 draws from rand, in a fixed order; true whatever fails to load
    void Start() override;
    void Stop() override; // also sets the current colour to white for the scenes after it
    bool Draw() override; // false once the frame's starting clock reading is past the scene's length
    void Release() override;

    const CGreet* Greet(int index) const { return greets[index]; } // index 0 is greet 1
    const CBack* Background() const { return background; }
    float CatX() const { return catX; }
    float CatY() const { return catY; }
    float CatSpeed() const { return catSpeed; }

private:
    CGreet* greets[kGreetCount] = {};
    GImage* cat = nullptr;
    CBack* background = nullptr;
    GImage* ship = nullptr;
    float shipAngleX = 0; // radians; its sine sets the ship's x
    float shipAngleY = 0; // radians; its cosine sets the ship's y
    float catX = 0;       // world units
    float catY = 0;
    float catSpeed = 0; // subtracted from catX per frame; negative, so the cat drifts right
};
