#pragma once

#include "HudText.h"

#include <vector>

// What the show's frames cost to draw, against the 33 ms tick: the last one's time and a small graph of
// the last seconds, a bar a frame, the tick a line across it.
class FrameCost {
public:
    void Add(double milliseconds);
    double Last() const { return costs.empty() ? 0 : costs[(next + costs.size() - 1) % costs.size()]; }
    // The graph with its bottom-right corner at design point (right, bottom).
    void Draw(HudText& text, int right, int bottom) const;

private:
    std::vector<double> costs; // a ring of the last kKeptFrames
    size_t next = 0;
};
