#pragma once

#include "scenes/SpriteScript.h"

// What the two mushroom scenes share: the pixel maps they both draw, in load order, and the first six rows of
// their timelines, in which the hero walks in, looks around, walks on and rises.
enum MushroomSprite {
    kBackground,
    kHeroLeft1,
    kHeroRight1, // walk frame 0
    kHeroRight2, // walk frame 1; rising
    kHeroRight3, // walk frame 2; coming down
    kMushroomSprites
};

extern const int kMushroomWalkSprites[kWalkFrames];

constexpr std::size_t kMushroomWalkRowCount = 6;
extern const ScriptRow kMushroomWalkRows[kMushroomWalkRowCount];

// Loads `background` and then the hero's four pictures into maps[kBackground .. kHeroRight3].
void LoadMushroomSprites(GPixMap** maps, const char* background);
