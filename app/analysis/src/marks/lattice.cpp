#include "marks/lattice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marks/edge_map.h"
#include "marks/period.h"
#include "marks/reduced_image.h"

namespace tqx::analysis {
namespace {

// The reduced copy aims at this many pixels a pitch, taking the target to
// fill the area with about 26 pitches along its longer side.
constexpr double kPitchesAcrossArea = 26.0;
constexpr double kReducedPitch = 14.0;
// Even the finest scans are reduced by two: the box means smooth the
// stepped edges of a slightly turned target.
constexpr int32_t kMinFactor = 2;
constexpr int32_t kMaxFactor = 128;

int32_t ReductionFactor(const PixelRect& area) {
    const double expectedPitch = std::max(area.Width(), area.Height()) / kPitchesAcrossArea;
    return std::clamp(static_cast<int32_t>(expectedPitch / kReducedPitch), kMinFactor, kMaxFactor);
}

// The lattice of one pair of periods, in scan pixels: a patch centre lies
// half a pitch past an edge.
Lattice Compose(const ReducedImage& image, double angle, const Periodicity& across, const Periodicity& down) {
    const double u = across.edge + across.period / 2.0, v = down.edge + down.period / 2.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = (image.width - 1) / 2.0, cy = (image.height - 1) / 2.0;
    const double f = image.factor;
    Lattice lattice;
    lattice.originX = image.ScanX(cx + u * c - v * s);
    lattice.originY = image.ScanY(cy + u * s + v * c);
    lattice.ux = f * across.period * c;
    lattice.uy = f * across.period * s;
    lattice.vx = -f * down.period * s;
    lattice.vy = f * down.period * c;
    return lattice;
}

std::vector<Periodicity> Periods(const EdgeProfile& profile) {
    Periodicity found[kMaxPeriods];
    return std::vector<Periodicity>(found, found + FindPeriods(profile, found));
}

// Periods closer than this (as a log ratio) are the same.
constexpr double kSamePeriod = 0.03;

// Adds to others the periods of from that others lacks, with the phase at
// which they repeat in others' profile.
void AddCompanions(const std::vector<Periodicity>& from, const EdgeProfile& profile, std::vector<Periodicity>& others) {
    const size_t own = others.size();
    for (const Periodicity& p : from) {
        const bool known =
            std::any_of(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(own),
                        [&](const Periodicity& o) { return std::abs(std::log(o.period / p.period)) < kSamePeriod; });
        if (!known) others.push_back(RepetitionAt(profile, p.period));
    }
}

}  // namespace

double Lattice::RowPitch() const { return std::hypot(ux, uy); }

double Lattice::ColumnPitch() const { return std::hypot(vx, vy); }

bool Lattice::Coordinates(double x, double y, double& i, double& j) const {
    const double det = ux * vy - vx * uy;
    if (std::abs(det) < 1e-9) return false;
    const double dx = x - originX, dy = y - originY;
    i = (dx * vy - vx * dy) / det;
    j = (ux * dy - dx * uy) / det;
    return true;
}

Lattice Lattice::MovedTo(double i, double j) const {
    Lattice moved = *this;
    moved.originX = X(i, j);
    moved.originY = Y(i, j);
    return moved;
}

int EstimateLattices(const ScanReader& scan, const PixelRect& area, Lattice lattices[kMaxLattices]) {
    const ReducedImage image = Reduce(scan, area, ReductionFactor(area));
    if (image.width < kMinimumPeriods * kMinimumPeriod || image.height < kMinimumPeriods * kMinimumPeriod) return 0;
    EdgeMap edges;
    double angle = 0.0;
    if (!MapEdges(image, edges, angle)) return 0;
    const EdgeProfiles profiles = ProjectEdges(edges, angle);
    std::vector<Periodicity> across = Periods(profiles.across), down = Periods(profiles.down);
    // Patches are about square: each direction also tries the other's periods,
    // for when its own edges repeat too faintly to stand out.
    AddCompanions(across, profiles.down, down);
    AddCompanions(down, profiles.across, across);

    struct Pair {
        size_t a, d;
        double squareness;
    };
    std::vector<Pair> pairs;
    for (size_t a = 0; a < across.size(); ++a) {
        for (size_t d = 0; d < down.size(); ++d)
            pairs.push_back({a, d, std::abs(std::log(across[a].period / down[d].period))});
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& x, const Pair& y) { return x.squareness < y.squareness; });
    if (pairs.size() > static_cast<size_t>(kMaxLattices)) pairs.resize(kMaxLattices);
    int count = 0;
    for (const Pair& pair : pairs) lattices[count++] = Compose(image, angle, across[pair.a], down[pair.d]);
    return count;
}

}  // namespace tqx::analysis
