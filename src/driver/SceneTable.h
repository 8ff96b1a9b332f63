#pragma once

#include "driver/CPart.h"

#include <vector>

struct SDL_Surface;

using SceneFactory = CPart* (*)(SDL_Surface* screen);

template <class Scene> CPart* MakeScene(SDL_Surface* screen) {
    return new Scene(screen);
}

// The scenes in show order.
inline const std::vector<SceneFactory> kSceneTable = {};
