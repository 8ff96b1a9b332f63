// The browser build's rand against the C library's own: the credits and the clouds are placed by it.

#include "scenes/RandomDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kDraws = 100000; // the show makes 57; many more cover every turn of the generator's state

} // namespace

TEST(BrowserRandomDraw, GivesTheCLibrarysSequence) {
    for (int i = 0; i < kDraws; ++i)
        ASSERT_EQ(RandomDraw(), std::rand()) << "draw " << i;
}
