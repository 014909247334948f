// The figures a report gives of a set of colour differences.
#pragma once

#include <vector>

namespace tqx::report {

struct DifferenceSummary {
    int patches = 0;
    double mean = 0.0;
    double median = 0.0;
    double percentile95 = 0.0;
    double largest = 0.0;
};

// Percentiles interpolate linearly between the two nearest ranks, so the
// median of an even count is the mean of the middle two. All zero when
// there are no values.
DifferenceSummary Summarise(std::vector<double> differences);

}  // namespace tqx::report
