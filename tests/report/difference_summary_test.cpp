/*
 * Checks Summarise on lists of per-patch differences: the fields come out the same whatever the
 * input order, the median and 95th percentile interpolate linearly between neighbouring ranks, and
 * one value or none still gives defined fields.
 */
#include "report/difference_summary.h"

#include <gtest/gtest.h>

namespace tqx::report {
namespace {

TEST(DifferenceSummary, RanksInterpolateAndOrderDoesNotMatter) {
    const DifferenceSummary odd = Summarise({5.0, 1.0, 3.0});
    EXPECT_EQ(odd.patches, 3);
    EXPECT_DOUBLE_EQ(odd.mean, 3.0);
    EXPECT_DOUBLE_EQ(odd.median, 3.0);
    EXPECT_DOUBLE_EQ(odd.largest, 5.0);
    // Sorted 1, 3, 5: rank 0.95 × 2 = 1.9 lies nine tenths of the way from 3 to 5.
    EXPECT_DOUBLE_EQ(odd.percentile95, 3.0 + 0.9 * 2.0);
    EXPECT_DOUBLE_EQ(Summarise({4.0, 1.0, 2.0, 3.0}).median, 2.5);
    std::vector<double> hundredAndOne;
    for (int i = 100; i >= 0; --i) hundredAndOne.push_back(i);
    // The 101 values 100 down to 0 put rank 0.95 × 100 = 95 exactly on the value 95.
    EXPECT_DOUBLE_EQ(Summarise(hundredAndOne).percentile95, 95.0);
}

TEST(DifferenceSummary, OneValueAndNone) {
    const DifferenceSummary one = Summarise({2.5});
    EXPECT_DOUBLE_EQ(one.median, 2.5);
    EXPECT_DOUBLE_EQ(one.percentile95, 2.5);
    const DifferenceSummary none = Summarise({});
    EXPECT_EQ(none.patches, 0);
    EXPECT_EQ(none.largest, 0.0);
}

}  // namespace
}  // namespace tqx::report
