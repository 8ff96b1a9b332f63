#pragma once

#include <vector>

// The median, the 95th percentile and the largest of a set of times, by nearest rank: each is the smallest
// time that at least that share of the set does not exceed. All zero for an empty set.
struct Summary {
    double median = 0, p95 = 0, max = 0;
};

Summary Summarise(std::vector<double> times);
