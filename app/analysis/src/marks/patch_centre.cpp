#include "marks/patch_centre.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tqx::analysis {
namespace {

// The profile: from -0.75 to +0.75 of a pitch, in steps of a fortieth of a
// pitch (at least half and at most two pixels), on seven lines spread over
// the middle half of the patch.
constexpr double kReach = 0.75;
constexpr double kStepsPerPitch = 40.0;
constexpr double kMinStep = 0.5, kMaxStep = 2.0;
constexpr int kLines = 7;
constexpr double kLineSpread = 0.24;

// The patch's own colour comes from the middle +-0.15 pitch; its edges are
// looked for from 0.2 to 0.7 pitch out, and must be 0.6 to 1.1 pitch apart.
constexpr double kInterior = 0.15;
constexpr double kSearchFrom = 0.2, kSearchTo = 0.7;
constexpr double kNarrowest = 0.6, kWidest = 1.1;

// An edge must rise by this much (tones summed over the channels, over two
// steps) and stand this many times above the interior's noise; the first
// rise of at least half the strongest one is the patch's edge.
constexpr double kFaintestRise = 0.03;
constexpr double kNoiseRise = 6.0;
constexpr double kFirstRiseShare = 0.5;

struct Profile {
    double step = 0.0;
    int middle = 0;                // index of the patch's nominal centre
    std::vector<double> distance;  // from the patch's own colour
};

bool Sample(const ScanReader& scan, double x, double y, const EdgeAxis& axis, Profile& profile) {
    profile.step = std::clamp(axis.along / kStepsPerPitch, kMinStep, kMaxStep);
    profile.middle = static_cast<int>(std::ceil(kReach * axis.along / profile.step));
    const int count = 2 * profile.middle + 1;
    std::vector<float> colour(static_cast<size_t>(count) * 3, 0.0f);
    for (int line = 0; line < kLines; ++line) {
        const double w = (-kLineSpread + 2.0 * kLineSpread * line / (kLines - 1)) * axis.across;
        const double lx = x + w * axis.px, ly = y + w * axis.py;
        for (int k = 0; k < count; ++k) {
            const double t = (k - profile.middle) * profile.step;
            float rgb[3];
            if (!scan.Bilinear(lx + t * axis.ax, ly + t * axis.ay, rgb)) return false;
            for (int c = 0; c < 3; ++c) colour[static_cast<size_t>(k) * 3 + c] += rgb[c] / kLines;
        }
    }
    const int interior = static_cast<int>(kInterior * axis.along / profile.step);
    double own[3] = {0.0, 0.0, 0.0};
    for (int k = profile.middle - interior; k <= profile.middle + interior; ++k) {
        for (int c = 0; c < 3; ++c) own[c] += colour[static_cast<size_t>(k) * 3 + c];
    }
    for (double& c : own) c /= 2 * interior + 1;
    profile.distance.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float* at = &colour[static_cast<size_t>(k) * 3];
        profile.distance[static_cast<size_t>(k)] =
            std::abs(at[0] - own[0]) + std::abs(at[1] - own[1]) + std::abs(at[2] - own[2]);
    }
    return true;
}

// The spread of the distance over the patch's middle: what noise alone does.
double InteriorNoise(const Profile& p, int interior) {
    double sum = 0.0, sum2 = 0.0;
    for (int k = p.middle - interior; k <= p.middle + interior; ++k) {
        sum += p.distance[static_cast<size_t>(k)];
        sum2 += p.distance[static_cast<size_t>(k)] * p.distance[static_cast<size_t>(k)];
    }
    const double n = 2 * interior + 1;
    return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
}

// The edge on one side (direction +1 or -1), as an offset from the middle
// in pixels; false when there is none strong enough.
bool FindEdge(const Profile& p, const EdgeAxis& axis, int direction, double noise, double& edge) {
    const int from = static_cast<int>(std::ceil(kSearchFrom * axis.along / p.step));
    const int to = std::min(static_cast<int>(kSearchTo * axis.along / p.step), p.middle - 2);
    if (to <= from) return false;
    const auto rise = [&](int k) {
        const size_t outer = static_cast<size_t>(p.middle + direction * (k + 1));
        const size_t inner = static_cast<size_t>(p.middle + direction * (k - 1));
        return p.distance[outer] - p.distance[inner];
    };
    double strongest = 0.0;
    for (int k = from; k <= to; ++k) strongest = std::max(strongest, rise(k));
    if (strongest < std::max(kFaintestRise, kNoiseRise * noise)) return false;
    for (int k = from; k <= to; ++k) {
        const double here = rise(k), before = rise(k - 1), after = rise(k + 1);
        if (here < kFirstRiseShare * strongest || here < before || here < after) continue;
        const double curvature = before - 2.0 * here + after;
        const double shift = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
        edge = direction * (k + shift) * p.step;
        return true;
    }
    return false;
}

}  // namespace

bool MeasureCentre(const ScanReader& scan, double x, double y, const EdgeAxis& axis, double& offset) {
    Profile profile;
    if (!Sample(scan, x, y, axis, profile)) return false;
    const int interior = static_cast<int>(kInterior * axis.along / profile.step);
    const double noise = InteriorNoise(profile, interior);
    double left = 0.0, right = 0.0;
    if (!FindEdge(profile, axis, -1, noise, left) || !FindEdge(profile, axis, +1, noise, right)) return false;
    const double width = right - left;
    if (width < kNarrowest * axis.along || width > kWidest * axis.along) return false;
    offset = (left + right) / 2.0;
    return true;
}

}  // namespace tqx::analysis
