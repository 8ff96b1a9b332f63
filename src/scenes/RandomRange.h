#pragma once

// (high - low) x rand() / 2^31 + low in single precision: from low towards high, whichever is larger. The
// generator is never seeded, and only the scenes' Init draws from it, in show order, so every run places
// the random things alike.
float RandomRange(float low, float high);
