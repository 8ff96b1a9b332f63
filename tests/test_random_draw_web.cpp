// The browser build's rand against the C library's own: the credits and the clouds are placed by it.
// A seek that makes a scene again rewinds it to where that scene drew.

#include "scenes/RandomDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kDraws = 100000; // the show makes 57; many more cover every turn of the generator's state

} // namespace

TEST(BrowserRandomDraw, GivesTheCLibrarysSequence) {
    for (int i = 0; i < kDraws; ++i)
        ASSERT_EQ(RandomDraw(), std::rand()) << "draw " << i;
}

TEST(BrowserRandomDraw, RewindsToAnyPlaceInTheSequence) {
    constexpr int kSeen = 100, kBack = 40;
    RewindRandomDraws(0);
    std::vector<int> draws;
    for (int i = 0; i < kSeen; ++i)
        draws.push_back(RandomDraw());
    EXPECT_EQ(RandomDrawsMade(), kSeen);
    RewindRandomDraws(kBack);
    EXPECT_EQ(RandomDrawsMade(), kBack);
    for (int i = kBack; i < kSeen; ++i)
        ASSERT_EQ(RandomDraw(), draws[i]) << "draw " << i;
}
