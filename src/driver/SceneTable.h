#pragma once

#include "driver/CPart.h"
#include "scenes/CCredits.h"
#include "scenes/CEnd.h"
#include "scenes/CFinding.h"
#include "scenes/CJumpHero.h"
#include "scenes/CMagnifier.h"
#include "scenes/CMetaBalls.h"
#include "scenes/CMushroom1.h"
#include "scenes/CMushroom2.h"
#include "scenes/CTitle.h"
#include "scenes/CTunnel.h"

#include <vector>

struct SDL_Surface;

using SceneFactory = CPart* (*)(SDL_Surface* screen);

template <class Scene> CPart* MakeScene(SDL_Surface* screen) {
    return new Scene(screen);
}

// One scene of the show: how it is made, and its name as a viewer would say it (the page's chapters).
struct SceneEntry {
    SceneFactory make;
    const char* chapter;
    CPart* operator()(SDL_Surface* screen) const { return make(screen); }
};

// The scenes in show order.
inline const std::vector<SceneEntry> kSceneTable = {
    {MakeScene<CMushroom1>, "The walk to the mushroom"},
    {MakeScene<CMagnifier>, "The zoom"},
    {MakeScene<CTitle>, "The title"},
    {MakeScene<CJumpHero>, "The jump"},
    {MakeScene<CCredits>, "The credits"},
    {MakeScene<CTunnel>, "The tunnel"},
    {MakeScene<CMetaBalls>, "The metaballs"},
    {MakeScene<CFinding>, "Finding the vrolp"},
    {MakeScene<CMushroom2>, "The mushroom again"},
    {MakeScene<CEnd>, "The end"},
};
