/*
 * Turns one integer draw into a float between two bounds.
 */
#include "scenes/RandomRange.h"

#include "scenes/RandomDraw.h"

namespace {

constexpr float kRandScale = 4.656612873077393e-10f; // 2^-31

} // namespace

float RandomRange(float low, float high) {
    // The largest draws round up to 2^31 in the cast, so r can reach 1.
    const float r = static_cast<float>(RandomDraw()) * kRandScale;
    return (high - low) * r + low;
}
