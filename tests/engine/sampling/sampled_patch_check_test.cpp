#include "sampling/sampled_patch_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sampling/patch_sampling.h"
#include "base/string_table.h"
#include "recording_operator.h"
#include "synthetic_target_scan.h"

namespace tqx::engine {
namespace {

using testing::BundledTarget;

struct Sampled {
    testing::TargetReference reference;
    MeasurementTable measured{};
};

// The scan's patches sampled at its marks moved by a fraction of the pitch
// across (columns) and down (rows).
Sampled SampleAt(const TargetImage& scan, const std::string& file, double columns, double rows) {
    Sampled s{testing::ReferenceOf(file), {}};
    TargetImage image = scan;
    const RegistrationMarks& m = scan.marks;
    const double dx = columns * (m.UR.x - m.UL.x) / 23.0 + rows * (m.BR.x - m.UR.x) / 13.0;
    const double dy = columns * (m.UR.y - m.UL.y) / 23.0 + rows * (m.BR.y - m.UR.y) / 13.0;
    for (base::PixelPoint* p : {&image.marks.UL, &image.marks.UR, &image.marks.BR}) {
        p->x += static_cast<int32_t>(dx);
        p->y += static_cast<int32_t>(dy);
    }
    EXPECT_GT(SamplePatches(image, SamplePlane::Sampling, s.reference.count, s.reference.kodak, s.measured).ValueOr(0),
              0);
    return s;
}

// The message of the judgement, 0 when the patches agree.
int Disagreement(const Sampled& s) {
    return JudgeAgreement(MeasurePatchAgreement(s.measured, s.reference.values, s.reference.count, s.reference.kodak))
        .Failure()
        .id;
}

class SampledPatchCheck : public ::testing::TestWithParam<bool> {
protected:
    static std::string File(bool film) { return BundledTarget(film ? "E080311.Q60" : "R080311.Q60"); }
    void SetUp() override {
        synth::ScanOptions options = testing::ScanOptionsFor(GetParam());
        options.noise = 800.0;
        options.blur = 1.0;
        options.dustSpecks = 100;
        scan_ = testing::ImageOfScan(testing::ScanOfTarget(File(GetParam()), options), GetParam());
    }
    TargetImage scan_;
};

// A third of a pitch off still samples inside every patch.
TEST_P(SampledPatchCheck, TheTargetsOwnPatchesAgreeDespiteNoiseDustAndSmallSlips) {
    for (const auto& [columns, rows] : {std::pair{0.0, 0.0}, {0.3, 0.0}, {0.0, -0.3}}) {
        const Sampled s = SampleAt(scan_, File(GetParam()), columns, rows);
        const PatchAgreement a = MeasurePatchAgreement(s.measured, s.reference.values, s.reference.count, s.reference.kodak);
        EXPECT_GT(a.colourFit, 0.95) << columns << ", " << rows;
        EXPECT_TRUE(JudgeAgreement(a)) << columns << ", " << rows;
    }
}

// Marks a column off move the gray scale by a step (paper at one end);
// marks a row off sample paper instead of the gray scale.
TEST_P(SampledPatchCheck, MarksAPatchOffPutTheGrayScaleOutOfOrder) {
    for (const auto& [columns, rows] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
        EXPECT_EQ(Disagreement(SampleAt(scan_, File(GetParam()), columns, rows)), base::msg::kGrayScaleOutOfOrder)
            << columns << ", " << rows;
    }
}

// Neighbours' colours in every patch: the one gray step out of order that a
// speck of dust may cause is tolerated, the colours are not.
TEST_P(SampledPatchCheck, ColoursOfTheNeighbouringColumnDisagree) {
    Sampled s = SampleAt(scan_, File(GetParam()), 1.0, 0.0);
    const int grid = PatchLayout::For(s.reference.count, s.reference.kodak).GridCount();
    Sampled truth = SampleAt(scan_, File(GetParam()), 0.0, 0.0);
    std::copy(truth.measured.begin() + grid, truth.measured.begin() + grid + kNeutralCount, s.measured.begin() + grid);
    EXPECT_EQ(Disagreement(s), base::msg::kPatchesDisagree);
}

INSTANTIATE_TEST_SUITE_P(ReflectiveAndFilm, SampledPatchCheck, ::testing::Bool());

// A turned scan sampled at marks clicked where they belong on an upright one.
TEST(SampledPatchCheckOf, ATurnedScanDisagrees) {
    const std::string file = BundledTarget("R080311.Q60");
    synth::SynthScan scan = testing::ScanOfTarget(file, testing::ScanOptionsFor(false));
    const size_t pixels = scan.pixels.size() / 3;
    for (size_t p = 0; p < pixels / 2; ++p) std::swap_ranges(&scan.pixels[p * 3], &scan.pixels[p * 3 + 3], &scan.pixels[(pixels - 1 - p) * 3]);
    EXPECT_NE(Disagreement(SampleAt(testing::ImageOfScan(scan, false), file, 0.0, 0.0)), 0);
}

// The data of another target: the same values at other positions.
TEST(SampledPatchCheckOf, AnotherTargetsDataDisagrees) {
    const std::string file = BundledTarget("R080311.Q60");
    Sampled s = SampleAt(testing::ImageOfScan(testing::ScanOfTarget(file, testing::ScanOptionsFor(false)), false), file, 0, 0);
    auto& records = s.reference.values.records;
    std::reverse(records.begin(), records.begin() + PatchLayout::For(s.reference.count, s.reference.kodak).GridCount());
    EXPECT_EQ(Disagreement(s), base::msg::kPatchesDisagree);
}

TEST(SampledPatchCheckOf, HasAMessageOnlyWhenThePatchesDisagree) {
    const std::string file = BundledTarget("R080311.Q60");
    const TargetImage image = testing::ImageOfScan(testing::ScanOfTarget(file, testing::ScanOptionsFor(false)), false);
    testing::RecordingOperator op;
    Sampled s = SampleAt(image, file, 0.0, 0.0);
    const base::Status agreed =
        CheckSampledPatches(s.measured, s.reference.values, s.reference.count, s.reference.kodak);
    op.Show(agreed);
    EXPECT_TRUE(agreed);
    EXPECT_TRUE(op.messages.empty());
    s = SampleAt(image, file, 0.0, 1.0);
    const base::Status disagreed =
        CheckSampledPatches(s.measured, s.reference.values, s.reference.count, s.reference.kodak);
    op.Show(disagreed);
    EXPECT_FALSE(disagreed);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_NE(op.messages[0].text.find("Check the registration marks"), std::string::npos);
}

}  // namespace
}  // namespace tqx::engine
