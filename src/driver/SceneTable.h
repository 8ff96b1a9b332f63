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

// The scenes in show order.
inline const std::vector<SceneFactory> kSceneTable = {
    MakeScene<CMushroom1>, MakeScene<CMagnifier>, MakeScene<CTitle>,     MakeScene<CJumpHero>,
    MakeScene<CCredits>,   MakeScene<CTunnel>,    MakeScene<CMetaBalls>, MakeScene<CFinding>,
    MakeScene<CMushroom2>, MakeScene<CEnd>,
};
