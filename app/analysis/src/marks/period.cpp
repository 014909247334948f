#include "marks/period.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tqx::analysis {
namespace {

// Periods are tried in steps of 0.4 %, finer than the width of a peak over
// a dozen periods.
constexpr double kPeriodStep = 1.004;

// A multiple of the strongest period may be the pitch when it repeats at
// least this strongly, relative to the strongest; a harmonic's peak lies
// within kMultipleTolerance of the exact multiple.
constexpr double kCandidateShare = 0.15;
constexpr double kMultipleTolerance = 1.03;
constexpr int kLargestMultiple = kMaxPeriods;

constexpr double kMinimumStrength = 0.02;

// The repeating part of the profile at one period, phase included.
std::complex<double> Repetition(const EdgeProfile& profile, double period) {
    const double turn = -2.0 * std::numbers::pi / period;
    const std::complex<double> step = std::polar(1.0, turn);
    std::complex<double> z = std::polar(1.0, turn * profile.first);
    std::complex<double> sum{0.0, 0.0};
    for (double bin : profile.bins) {
        sum += bin * z;
        z *= step;
    }
    return sum;
}

struct Spectrum {
    double shortest = 0.0;
    std::vector<double> strength;  // at shortest * kPeriodStep^k

    double PeriodAt(double k) const { return shortest * std::pow(kPeriodStep, k); }
    double IndexOf(double period) const { return std::log(period / shortest) / std::log(kPeriodStep); }
};

Spectrum Spread(const EdgeProfile& profile, double total) {
    Spectrum spectrum;
    spectrum.shortest = kMinimumPeriod;
    const double longest = static_cast<double>(profile.bins.size()) / kMinimumPeriods;
    for (double p = spectrum.shortest; p <= longest; p *= kPeriodStep) {
        spectrum.strength.push_back(std::abs(Repetition(profile, p)) / total);
    }
    return spectrum;
}

size_t Strongest(const Spectrum& s, size_t from, size_t to) {
    size_t best = from;
    for (size_t k = from; k < to && k < s.strength.size(); ++k) {
        if (s.strength[k] > s.strength[best]) best = k;
    }
    return best;
}

// The strongest period's index, and those of its multiples that repeat
// nearly as strongly, longest first. Returns their number.
int Candidates(const Spectrum& s, size_t peaks[kMaxPeriods]) {
    const size_t strongest = Strongest(s, 0, s.strength.size());
    const double tolerance = std::log(kMultipleTolerance) / std::log(kPeriodStep);
    int count = 0;
    for (int multiple = kLargestMultiple; multiple >= 2; --multiple) {
        const double centre = static_cast<double>(strongest) + std::log(double(multiple)) / std::log(kPeriodStep);
        if (centre + tolerance >= static_cast<double>(s.strength.size())) continue;
        const size_t peak =
            Strongest(s, static_cast<size_t>(centre - tolerance), static_cast<size_t>(centre + tolerance) + 1);
        if (s.strength[peak] >= kCandidateShare * s.strength[strongest]) peaks[count++] = peak;
    }
    peaks[count++] = strongest;
    return count;
}

// The peak's fractional index from a parabola through it and its neighbours.
double RefinePeak(const Spectrum& s, size_t k) {
    if (k == 0 || k + 1 >= s.strength.size()) return static_cast<double>(k);
    const double a = s.strength[k - 1], b = s.strength[k], c = s.strength[k + 1];
    const double curvature = a - 2.0 * b + c;
    if (curvature >= 0.0) return static_cast<double>(k);
    return static_cast<double>(k) + 0.5 * (a - c) / curvature;
}

}  // namespace

Periodicity RepetitionAt(const EdgeProfile& profile, double period) {
    double total = 0.0;
    for (double bin : profile.bins) total += bin;
    Periodicity p;
    p.period = period;
    const std::complex<double> repetition = Repetition(profile, period);
    p.strength = total > 0.0 ? std::abs(repetition) / total : 0.0;
    p.edge = -std::arg(repetition) * period / (2.0 * std::numbers::pi);
    return p;
}

int FindPeriods(const EdgeProfile& profile, Periodicity found[kMaxPeriods]) {
    if (profile.bins.size() < static_cast<size_t>(kMinimumPeriod * kMinimumPeriods)) return 0;
    double total = 0.0;
    for (double bin : profile.bins) total += bin;
    if (!(total > 0.0)) return 0;
    const Spectrum spectrum = Spread(profile, total);
    if (spectrum.strength.size() < 3) return 0;
    size_t peaks[kMaxPeriods];
    const int candidates = Candidates(spectrum, peaks);
    int count = 0;
    for (int k = 0; k < candidates; ++k) {
        found[count] = RepetitionAt(profile, spectrum.PeriodAt(RefinePeak(spectrum, peaks[k])));
        if (found[count].strength >= kMinimumStrength) ++count;
    }
    return count;
}

}  // namespace tqx::analysis
