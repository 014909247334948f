#include "sampling/sampled_patch_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/least_squares.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

// A gray step counts as lighter than the one before only by more than this
// (device R + G + B, 0 to 765), and only where the reference steps differ
// by at least kDarkerStep in L*.
constexpr double kLighterStep = 3.0;
constexpr double kDarkerStep = 1.0;

// The sampling plane carries the gamma of the scan; its inverse comes close
// enough to linear light for a linear fit.
constexpr double kSamplingGamma = 1.8;

// One step out of order may be a speck of dust in its window; two are not.
constexpr int kToleratedReversals = 1;
// A gray scale from paper white to near black falls by some 600; windows
// beside the target (marks a row off) show the same colour throughout.
constexpr double kMinimumGrayFall = 150.0;

// Below this share of explained variance the colours are not the target's.
constexpr double kMinimumColourFit = 0.8;

// X, Y or Z as a linear function of R, G, B and a constant.
using ColourFitter = analysis::LeastSquares<4>;
using Terms = ColourFitter::Terms;

Terms LinearTerms(const PatchMeasurement& m) {
    const auto linear = [](double v) { return std::pow(std::clamp(v, 0.0, 255.0) / 255.0, kSamplingGamma); };
    return {linear(m.R), linear(m.G), linear(m.B), 1.0};
}

// The share of the values' variance that the fit explains, 0 to 1.
double Explained(const std::vector<Terms>& terms, const std::vector<double>& values) {
    ColourFitter fitter;
    for (size_t i = 0; i < terms.size(); ++i) fitter.Add(terms[i], values[i]);
    Terms fit{};
    if (values.size() < 2 * fit.size() || !fitter.Solve(fit)) return 0.0;
    double mean = 0.0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double total = 0.0, left = 0.0;
    for (size_t i = 0; i < values.size(); ++i) {
        double predicted = 0.0;
        for (size_t k = 0; k < fit.size(); ++k) predicted += fit[k] * terms[i][k];
        total += (values[i] - mean) * (values[i] - mean);
        left += (values[i] - predicted) * (values[i] - predicted);
    }
    return total > 0.0 ? std::max(0.0, 1.0 - left / total) : 0.0;
}

double Lightness(const PatchMeasurement& m) { return m.R + m.G + m.B; }

}  // namespace

PatchAgreement MeasurePatchAgreement(const MeasurementTable& measured, const PatchReferenceArray& reference,
                                     int entryCount, bool kodakTarget) {
    PatchAgreement agreement;
    const PatchLayout layout = PatchLayout::For(entryCount, kodakTarget);
    const int records = std::min(layout.PatchCount(), reference.StoredRecords());
    const int firstGray = layout.GridCount();
    for (int i = firstGray + 1; i < records; ++i) {
        const bool darker = reference.records[i].L <= reference.records[i - 1].L - kDarkerStep;
        if (darker && Lightness(measured[i]) > Lightness(measured[i - 1]) + kLighterStep) ++agreement.grayReversals;
    }
    if (records > firstGray) agreement.grayFall = Lightness(measured[firstGray]) - Lightness(measured[records - 1]);
    std::vector<Terms> terms;
    std::array<std::vector<double>, 3> xyz;
    for (int i = 0; i < records; ++i) {
        terms.push_back(LinearTerms(measured[i]));
        xyz[0].push_back(reference.records[i].X);
        xyz[1].push_back(reference.records[i].Y);
        xyz[2].push_back(reference.records[i].Z);
    }
    for (const std::vector<double>& values : xyz) agreement.colourFit += Explained(terms, values) / 3.0;
    return agreement;
}

base::Status JudgeAgreement(const PatchAgreement& agreement) {
    if (agreement.grayReversals > kToleratedReversals || agreement.grayFall < kMinimumGrayFall)
        return base::Message(base::msg::kGrayScaleOutOfOrder);
    if (agreement.colourFit < kMinimumColourFit) return base::Message(base::msg::kPatchesDisagree);
    return {};
}

base::Status CheckSampledPatches(const MeasurementTable& measured, const PatchReferenceArray& reference, int entryCount,
                                 bool kodakTarget) {
    return JudgeAgreement(MeasurePatchAgreement(measured, reference, entryCount, kodakTarget));
}

}  // namespace tqx::engine
