/*
 * Reduces per-patch differences to a count, mean, median, 95th percentile and largest value.
 * Summarise sorts its own copy first, because Percentile and the largest value both depend on
 * ascending order.
 */
#include "report/difference_summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tqx::report {
namespace {

// values sorted ascending, not empty; p in 0..1.
double Percentile(const std::vector<double>& values, double p) {
    // Interpolates between neighbouring ranks. Five values with p = 0.95 give rank 3.8, so the
    // result is values[3] + 0.8 * (values[4] - values[3]). above is clamped so that p = 1 stays in
    // range.
    const double rank = p * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (rank - static_cast<double>(below)) * (values[above] - values[below]);
}

}  // namespace

DifferenceSummary Summarise(std::vector<double> differences) {
    DifferenceSummary summary;
    // Empty input returns the default summary, so the mean below never divides by zero.
    if (differences.empty()) return summary;
    std::sort(differences.begin(), differences.end());
    summary.patches = static_cast<int>(differences.size());
    summary.mean = std::accumulate(differences.begin(), differences.end(), 0.0) / static_cast<double>(differences.size());
    summary.median = Percentile(differences, 0.5);
    summary.percentile95 = Percentile(differences, 0.95);
    summary.largest = differences.back();
    return summary;
}

}  // namespace tqx::report
