#include "scenes/RandomDraw.h"

#include <cstdlib>

int RandomDraw() {
    return std::rand();
}
