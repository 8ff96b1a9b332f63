/*
 * Scatters six clouds at random once, then slides them sideways by a fixed amount per frame. The
 * pictures and their motion sit in parallel arrays under the same index. Nothing wraps or stops a
 * cloud, so it may leave the screen.
 */
#include "scenes/Clouds.h"

#include "driver/CPart.h"
#include "gfx/GPixMap.h"
#include "scenes/RandomRange.h"

namespace {

struct CloudBounds {
    const char* path;
    float xLow, xHigh;
    float yLow, yHigh;
    float speedLow, speedHigh;
};

// The last three rows give the speed bounds as -1 and -2; RandomRange accepts a descending pair,
// and the negative speed moves the cloud left.
const CloudBounds kCloudBounds[Clouds::kCount] = {
    {"data/mushroom/cloud1.png", 10, 200, 10, 100, 1, 2},
    {"data/mushroom/cloud2.png", 180, 380, 10, 100, 1, 2},
    {"data/mushroom/cloud1.png", 360, 500, 10, 100, 1, 2},
    {"data/mushroom/cloud2.png", 860, 960, 10, 100, -1, -2},
    {"data/mushroom/cloud1.png", 700, 840, 10, 100, -1, -2},
    {"data/mushroom/cloud2.png", 560, 700, 10, 100, -1, -2},
};

} // namespace

Clouds::Clouds() : clouds{}, motion{} {}

Clouds::~Clouds() {
    Release();
}

void Clouds::Init() {
    for (int i = 0; i < kCount; ++i) {
        clouds[i] = new GPixMap;
        clouds[i]->LoadTexture(kCloudBounds[i].path);
    }
    // The draws come after every load, in a fixed order: the show's random placements depend on it.
    for (int i = 0; i < kCount; ++i) {
        const CloudBounds& b = kCloudBounds[i];
        motion[i].x = RandomRange(b.xLow, b.xHigh);
        motion[i].y = RandomRange(b.yLow, b.yHigh);
        motion[i].speed = RandomRange(b.speedLow, b.speedHigh);
    }
}

void Clouds::Draw() {
    for (int i = 0; i < kCount; ++i) {
        if (clouds[i]) {
            clouds[i]->SetPos(motion[i].x, motion[i].y);
            clouds[i]->Draw();
        }
    }
    // Moving after drawing shows the first frame at the places drawn in Init.
    for (Motion& m : motion)
        m.x += m.speed;
}

void Clouds::Release() {
    for (GPixMap*& cloud : clouds)
        DeleteOwned(cloud);
}
