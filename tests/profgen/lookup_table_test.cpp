/*
 * Tests the regression and lookup-table stage: the polynomial term vector, model evaluation done
 * in full and along the blue axis, Lab targets on a 0–255 scale, a least-squares fit that recovers
 * an exact polynomial, filling of a 33-node-per-axis grid, lightness normalisation and trilinear
 * lookup. The tests call FillTable before NormaliseLightness, passing the same model to both.
 * SingleTermModel gives each output a single term, so expected table entries can be worked out by
 * hand.
 */
#include "lookup_table.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace profgen {
namespace {

// A model with one coefficient per output: output o = scale[o] × term[o] + offset[o].
RegressionModel SingleTermModel(std::array<int, 3> term, std::array<double, 3> scale, std::array<double, 3> offset) {
    RegressionModel model;
    for (int o = 0; o < 3; ++o) {
        // Row 0 holds the constant term (t[0] is 1) and rows 1, 2 and 3 are R, G and B, as the
        // table tests below rely on; columns are the three outputs.
        model.coefficients[term[o]][o] += scale[o];
        model.coefficients[0][o] += offset[o];
    }
    return model;
}

double Polynomial(double r, double g, double b) {
    // The highest term, r²·g·b, is of degree four.
    return 3.0 + 0.5 * r - 0.25 * g + 1e-3 * r * b - 2e-6 * g * g * b + 1e-8 * r * r * g * b;
}

TEST(Regression, TermCountAndOrder) {
    EXPECT_EQ(TermCount(kRegressionOrder, kRegressionVariables), kRegressionTerms);
    TermVector t;
    // With R = 2, G = 3, B = 5 every product is distinct, so each entry's value names its term,
    // e.g. t[7] = 2·5.
    BuildTerms(2, 3, 5, t);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[7], 10);    // R·B
    EXPECT_EQ(t[13], 75);   // G·B²
    EXPECT_EQ(t[17], 18);   // R·G²
    EXPECT_EQ(t[26], 54);   // R·G³
    EXPECT_EQ(t[28], 250);  // R·B³
    EXPECT_EQ(t[29], 225);  // G²·B²
    EXPECT_EQ(t[32], 60);   // R²·G·B
    EXPECT_EQ(t[34], 150);  // R·G·B²
}

TEST(Regression, SamplingAlongBlueAgreesWithTheTermVector) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0), device(0.0, 255.0);
    RegressionModel model;
    for (auto& row : model.coefficients)
        for (double& c : row) c = u(rng) * 1e-3;
    for (int n = 0; n < 20; ++n) {
        const double r = device(rng), g = device(rng), b = device(rng);
        const Lab255 slow = model.Evaluate(r, g, b);
        // Splitting the work into AlongBlue(r, g) then EvaluateAlongBlue(b) must match a full
        // Evaluate to within a relative 1e-9 for random coefficients and points.
        const Lab255 fast = RegressionModel::EvaluateAlongBlue(model.AlongBlue(r, g), b);
        for (int o = 0; o < 3; ++o) ASSERT_NEAR(fast[o], slow[o], 1e-9 * (1 + std::fabs(slow[o])));
    }
}

TEST(Regression, TargetsUseTheScaleAndLimitLightnessFromAboveOnly) {
    // L 110 × 2.55 = 280.5 is clamped to 255, while a and b are shifted by 128: −10 → 118, 20 →
    // 148; a negative L (−2 → −5.1) is not clamped.
    const Lab255 high = TargetOf({0, 0, 0, 110.0, -10.0, 20.0});
    EXPECT_EQ(high[0], 255.0);
    EXPECT_DOUBLE_EQ(high[1], 118.0);
    EXPECT_DOUBLE_EQ(high[2], 148.0);
    EXPECT_DOUBLE_EQ(TargetOf({0, 0, 0, -2.0, 0, 0})[0], -5.1);
}

TEST(Regression, RecoversAnExactFourthOrderPolynomial) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 255.0);
    std::vector<PatchMeasurement> m(120);
    std::vector<PatchReference> r(120);
    for (size_t p = 0; p < m.size(); ++p) {
        m[p] = {u(rng), u(rng), u(rng), 0, 0, 0};
        // L is the polynomial over 2.55, so its target on the 0–255 scale is the polynomial
        // itself; a = 0.1·G − 128 gives 0.1·G, and b = 5 gives 133.
        r[p] = {0, 0, 0, Polynomial(m[p].R, m[p].G, m[p].B) / 2.55, 0.1 * m[p].G - 128.0, 5.0};
    }
    RegressionModel model;
    ASSERT_EQ(FitRegression(m.data(), r.data(), static_cast<int>(m.size()), model), 1);
    for (double x : {0.0, 100.0, 255.0}) {
        const Lab255 lab = model.Evaluate(x, 255 - x, x / 2);
        EXPECT_NEAR(lab[0], Polynomial(x, 255 - x, x / 2), 1e-5);
        EXPECT_NEAR(lab[1], 0.1 * (255 - x), 1e-6);
        EXPECT_NEAR(lab[2], 133.0, 1e-6);
    }
}

TEST(LookupTable, NodesInOrderAtTheirDeviceValues) {
    // Node values fit i·255/32 rounded down: 7.97 → 7, 15.94 → 15, and node 32 is 255.
    EXPECT_EQ(NodeValue(0), 0);
    EXPECT_EQ(NodeValue(1), 7);
    EXPECT_EQ(NodeValue(2), 15);
    EXPECT_EQ(NodeValue(32), 255);
    LookupTable table;
    FillTable(SingleTermModel({1, 2, 3}, {1, 1, 1}, {0, 0, 0}), table);
    // Each plane follows one channel, so it holds that channel's node value: node 2 of R is 15,
    // node 3 of G is 23.
    EXPECT_EQ(table.planes[0][LookupTable::NodeIndex(2, 0, 0)], 15);
    EXPECT_EQ(table.planes[1][LookupTable::NodeIndex(0, 3, 0)], 23);
    EXPECT_EQ(table.planes[2][LookupTable::NodeIndex(0, 0, 32)], 255);
    // Blue varies fastest: index = (i·33 + j)·33 + k, and 33³ = 35937 nodes per plane.
    EXPECT_EQ(LookupTable::NodeIndex(0, 0, 1), 1);
    EXPECT_EQ(LookupTable::NodeIndex(0, 1, 0), 33);
    EXPECT_EQ(LookupTable::NodeIndex(1, 0, 0), 33 * 33);
    EXPECT_EQ(table.planes[0].size(), 35937u);
}

TEST(LookupTable, PredictionsOutsideTheScaleAreClamped) {
    LookupTable table;
    // Plane 0 is 2R − 100 (−100 at black, 410 at full), plane 1 is 300 − 2R, and plane 2 is NaN;
    // out-of-range values clamp to 0 or 255 and NaN becomes 0.
    FillTable(SingleTermModel({1, 1, 1}, {2.0, -2.0, std::nan("")}, {-100.0, 300.0, 0.0}), table);
    EXPECT_EQ(table.planes[0][LookupTable::NodeIndex(0, 0, 0)], 0.0);
    EXPECT_EQ(table.planes[0][LookupTable::NodeIndex(32, 0, 0)], 255.0);
    EXPECT_EQ(table.planes[1][LookupTable::NodeIndex(0, 0, 0)], 255.0);
    EXPECT_EQ(table.planes[1][LookupTable::NodeIndex(32, 0, 0)], 0.0);
    EXPECT_EQ(table.planes[2][LookupTable::NodeIndex(5, 0, 0)], 0.0);
}

TEST(LookupTable, NormalisationStretchesBlackToZeroAndWhiteToFull) {
    // L = 0.5·R + 20 spans 20…147.5; stretched to 0…255, node 16 (R = 127, L = 83.5) becomes
    // 63.5/127.5 · 255 = 127, and black is 0 whatever G and B are.
    const RegressionModel model = SingleTermModel({1, 2, 3}, {0.5, 1, 1}, {20.0, 0, 0});
    LookupTable table;
    FillTable(model, table);
    NormaliseLightness(model, table);
    EXPECT_EQ(table.planes[0][LookupTable::NodeIndex(0, 5, 5)], 0.0);
    EXPECT_DOUBLE_EQ(table.planes[0][LookupTable::NodeIndex(32, 0, 0)], 255.0);
    EXPECT_DOUBLE_EQ(table.planes[0][LookupTable::NodeIndex(16, 0, 0)], (0.5 * 127) / (0.5 * 255) * 255);
    EXPECT_EQ(table.planes[1][LookupTable::NodeIndex(0, 3, 0)], 23);  // chroma untouched
}

TEST(LookupTable, NormalisationLeavesFlatLightnessAlone) {
    // L is 100 at every node, a zero range, and each entry must stay 100.
    const RegressionModel model = SingleTermModel({0, 2, 3}, {0, 1, 1}, {100.0, 0, 0});
    LookupTable table;
    FillTable(model, table);
    NormaliseLightness(model, table);
    for (double v : table.planes[0]) ASSERT_EQ(v, 100.0);
}

TEST(LookupTable, TrilinearLookupIsExactForLinearPlanes) {
    LookupTable table;
    for (int i = 0; i < kGridPoints; ++i)
        for (int j = 0; j < kGridPoints; ++j)
            for (int k = 0; k < kGridPoints; ++k) table.planes[0][LookupTable::NodeIndex(i, j, k)] = 8.0 * i + 2.0 * j + k;
    EXPECT_DOUBLE_EQ(LookupTrilinear(table, 100.0, 0.0, 0.0)[0], 100.0);
    EXPECT_DOUBLE_EQ(LookupTrilinear(table, 12.5, 40.0, 16.0)[0], 12.5 + 10.0 + 2.0);
    // 255 uses cell 31 with fraction 0.875.
    EXPECT_DOUBLE_EQ(LookupTrilinear(table, 255.0, 255.0, 255.0)[0], 255.0 + 63.75 + 31.875);
    // 400 acts as 255, and −3 and NaN as 0, leaving only the R term.
    EXPECT_DOUBLE_EQ(LookupTrilinear(table, 400.0, -3.0, std::nan(""))[0], 255.0);
}

}  // namespace
}  // namespace profgen
