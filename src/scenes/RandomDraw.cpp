#include "scenes/RandomDraw.h"

#include <cstdlib>

namespace {

constexpr unsigned kDefaultSeed = 1; // an unseeded rand() gives the sequence of srand(1)

long drawsMade = 0;

} // namespace

int RandomDraw() {
    ++drawsMade;
    return std::rand();
}

long RandomDrawsMade() {
    return drawsMade;
}

void RewindRandomDraws(long count) {
    std::srand(kDefaultSeed);
    for (drawsMade = 0; drawsMade < count; ++drawsMade)
        std::rand();
}
