#include "driver/Warmup.h"

// The browser's emulated GL has no attribute stack to put the state back with; the page goes without.
void WarmUpDrawing() {}
