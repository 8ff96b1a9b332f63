#include "scenes/RandomRange.h"

#include <cstdlib>

namespace {

constexpr float kRandScale = 4.656612873077393e-10f; // 2^-31

} // namespace

float RandomRange(float low, float high) {
    const float r = static_cast<float>(std::rand()) * kRandScale;
    return (high - low) * r + low;
}
