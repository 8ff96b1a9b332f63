#pragma once

#include "driver/CPart.h"
#include "scenes/CCredits.h"
#include "scenes/CFinding.h"
#include "scenes/CMagnifier.h"

#include <vector>

struct SDL_Surface;

using SceneFactory = CPart* (*)(SDL_Surface* screen);

template <class Scene> CPart* MakeScene(SDL_Surface* screen) {
    return new Scene(screen);
}

// The scenes in show order.
inline const std::vector<SceneFactory> kSceneTable = {
    MakeScene<CMagnifier>,
    MakeScene<CCredits>,
    MakeScene<CFinding>,
};
