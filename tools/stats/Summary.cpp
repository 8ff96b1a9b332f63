/*
 * Sorts its own copy of the times, then picks each figure by position.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>

Summary Summarise(std::vector<double> times) {
    Summary summary;
    if (times.empty())
        return summary;
    std::sort(times.begin(), times.end());
    const auto rank = [&](double share) {
        // Ranks count from 1: of 4 times, the median is rank 2, times[1].
        const size_t index = static_cast<size_t>(std::ceil(share * times.size()));
        return times[index == 0 ? 0 : index - 1];
    };
    summary.median = rank(0.5);
    summary.p95 = rank(0.95);
    summary.max = times.back();
    return summary;
}
