// The period and phase of the patch edges along one direction of the
// lattice: the edge strength summed into a profile, and the periods at
// which that profile repeats. The edges of a patch row repeat at the pitch
// and at its fractions (sharp edges have strong harmonics), and a pattern
// in the patch colours can make a multiple of the pitch repeat too, so the
// profile alone cannot tell which is the pitch: it proposes the strongest
// period and those of its multiples that repeat nearly as strongly, the
// longest of them first, and the layout decides.
#pragma once

#include <cstddef>
#include <vector>

namespace tqx::analysis {

// Edge strength in bins of width 1 along one direction; bin k covers the
// position first + k.
struct EdgeProfile {
    double first = 0.0;
    std::vector<double> bins;

    // Adds weight at position, shared between its two nearest bins.
    void Add(double position, double weight) {
        const double at = position - first;
        const auto k = static_cast<size_t>(at);
        const double frac = at - static_cast<double>(k);
        if (at < 0.0 || k + 1 >= bins.size()) return;
        bins[k] += weight * (1.0 - frac);
        bins[k + 1] += weight * frac;
    }
};

// The shortest period looked for, in bins, and how many periods the profile
// must span at least.
inline constexpr int kMinimumPeriod = 4;
inline constexpr int kMinimumPeriods = 12;

struct Periodicity {
    double period = 0.0;    // bins
    double edge = 0.0;      // a position where edges repeat (an edge between patches)
    double strength = 0.0;  // 0 to 1: the share of the edge strength that repeats
};

inline constexpr int kMaxPeriods = 4;

// The repetition of the profile at a given period.
Periodicity RepetitionAt(const EdgeProfile& profile, double period);

// Fills found with up to kMaxPeriods candidate periods, the likeliest pitch
// first, and returns their number: 0 when the profile is too short or shows
// no repeating edges.
int FindPeriods(const EdgeProfile& profile, Periodicity found[kMaxPeriods]);

}  // namespace tqx::analysis
