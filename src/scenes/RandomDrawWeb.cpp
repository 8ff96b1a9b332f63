/*
 * Computes the random sequence in the program itself and counts the draws, so that a rewind can
 * replay the sequence from its start to a given count.
 */
#include "scenes/RandomDraw.h"

#include <cstdint>

namespace {

// The GNU C library's default generator: additive feedback over 31 words, seeded with 1 by a
// multiplicative congruential sequence, its first 310 results thrown away.
constexpr int kWords = 31;
constexpr int kSeparation = 3;
constexpr int kDiscarded = 310;
constexpr int64_t kModulus = 2147483647; // 2^31 - 1
constexpr int64_t kMultiplier = 16807;

class AdditiveFeedback {
public:
    AdditiveFeedback() {
        state[0] = 1;
        // The 64-bit multiplier keeps the product from overflowing before the remainder is taken.
        for (int i = 1; i < kWords; ++i)
            state[i] = static_cast<uint32_t>(kMultiplier * state[i - 1] % kModulus);
        for (int i = 0; i < kDiscarded; ++i)
            Next();
    }

    int Next() {
        // Adds the word made 3 draws ago to the one made 31 draws ago, wrapping at 2^32; the shift
        // then drops the lowest bit, leaving 0 to 2^31 - 1.
        state[front] += state[rear];
        const uint32_t result = state[front] >> 1;
        front = (front + 1) % kWords;
        rear = (rear + 1) % kWords;
        return static_cast<int>(result);
    }

private:
    uint32_t state[kWords];
    int front = kSeparation;
    int rear = 0;
};

AdditiveFeedback generator;
long drawsMade = 0;

} // namespace

int RandomDraw() {
    ++drawsMade;
    return generator.Next();
}

long RandomDrawsMade() {
    return drawsMade;
}

void RewindRandomDraws(long count) {
    generator = AdditiveFeedback();
    // Calling Next directly leaves the counting to the loop; RandomDraw would count each draw
    // twice.
    for (drawsMade = 0; drawsMade < count; ++drawsMade)
        generator.Next();
}
