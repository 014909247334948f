#include "marks/edge_map.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tqx::analysis {
namespace {

// The gradient directions must agree this well (the length of the mean of
// their fourfold directions) for the area to hold a lattice at all.
constexpr double kMinimumCoherence = 0.05;

// Every edge pixel counts nearly the same in the profiles, however strong
// its contrast: the few edges between the patches and the paper or the bed
// would otherwise drown the many between neighbouring patches. Gradients
// well above the noise (the typical gradient, most pixels lying inside
// patches) count nearly 1.
constexpr double kEdgeOverNoise = 4.0;
constexpr double kFaintestEdge = 0.02;

// The gradients' direction is only a first guess: along a stepped edge they
// point along the pixel axes. The sharpest projection is looked for within
// +-kSearchReach of it, in steps of kCoarseStep, then of kFineStep.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kSearchReach = 2.0 * kDegree;
constexpr double kCoarseStep = 0.25 * kDegree;
constexpr double kFineStep = 0.05 * kDegree;

struct Gradient {
    float gx[3], gy[3];
};

std::vector<Gradient> SobelGradients(const ReducedImage& image) {
    std::vector<Gradient> gradients(static_cast<size_t>(image.width - 2) * static_cast<size_t>(image.height - 2));
    Gradient* out = gradients.data();
    for (int32_t y = 1; y + 1 < image.height; ++y) {
        for (int32_t x = 1; x + 1 < image.width; ++x, ++out) {
            for (int c = 0; c < 3; ++c) {
                const float a = image.At(x - 1, y - 1, c), b = image.At(x, y - 1, c), d = image.At(x + 1, y - 1, c);
                const float e = image.At(x - 1, y, c), f = image.At(x + 1, y, c);
                const float h = image.At(x - 1, y + 1, c), i = image.At(x, y + 1, c), k = image.At(x + 1, y + 1, c);
                out->gx[c] = (d + 2.0f * f + k) - (a + 2.0f * e + h);
                out->gy[c] = (h + 2.0f * i + k) - (a + 2.0f * b + d);
            }
        }
    }
    return gradients;
}

// The fourth power of every gradient folds edges at right angles onto one
// direction; weighted by strength, their mean gives the row direction.
// Returns the coherence, 0 for random directions and 1 for a perfect lattice.
double GradientAngle(const std::vector<Gradient>& gradients, double& angle) {
    std::complex<double> sum{0.0, 0.0};
    double weight = 0.0;
    for (const Gradient& g : gradients) {
        for (int c = 0; c < 3; ++c) {
            const double m2 = double(g.gx[c]) * g.gx[c] + double(g.gy[c]) * g.gy[c];
            if (m2 <= 0.0) continue;
            const std::complex<double> z(g.gx[c], g.gy[c]);
            const std::complex<double> z2 = z * z;
            sum += z2 * z2 / m2;
            weight += m2;
        }
    }
    if (weight <= 0.0) return 0.0;
    angle = std::arg(sum) / 4.0;
    return std::abs(sum) / weight;
}

// The gradient component along the direction (c, s), summed over the channels.
float Component(const Gradient& g, double c, double s) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) sum += std::abs(g.gx[k] * float(c) + g.gy[k] * float(s));
    return sum;
}

float NoiseScale(std::vector<float> components) {
    if (components.empty()) return kFaintestEdge;
    const auto middle = components.begin() + static_cast<std::ptrdiff_t>(components.size() / 2);
    std::nth_element(components.begin(), middle, components.end());
    return static_cast<float>(std::max(kFaintestEdge, kEdgeOverNoise * *middle));
}

void Saturate(std::vector<float>& weights) {
    const float scale = NoiseScale(weights);
    for (float& w : weights) w /= w + scale;
}

// The clear edge pixels of the map, which alone decide how sharply the
// edges project.
constexpr float kClearEdge = 0.3f;

struct EdgePixel {
    float x, y;  // about the map's centre
    float across, down;
};

std::vector<EdgePixel> ClearEdges(const EdgeMap& map) {
    std::vector<EdgePixel> edges;
    const float cx = (map.width - 1) / 2.0f, cy = (map.height - 1) / 2.0f;
    size_t i = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x, ++i) {
            if (map.across[i] > kClearEdge || map.down[i] > kClearEdge)
                edges.push_back({x - cx, y - cy, map.across[i], map.down[i]});
        }
    }
    return edges;
}

// How sharply the edges project at an angle: aligned edges pile up in few
// bins, so the sum of the squared bins is largest.
double Sharpness(const std::vector<EdgePixel>& edges, double reach, double angle, std::vector<float>& bins) {
    const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const size_t half = bins.size() / 4;
    std::fill(bins.begin(), bins.end(), 0.0f);
    float* across = bins.data();
    float* down = bins.data() + 2 * half;
    for (const EdgePixel& e : edges) {
        across[static_cast<size_t>(e.x * c + e.y * s + float(reach))] += e.across;
        down[static_cast<size_t>(e.y * c - e.x * s + float(reach))] += e.down;
    }
    double sum = 0.0;
    for (float bin : bins) sum += double(bin) * bin;
    return sum;
}

// The angle of the sharpest projection between from and to.
double SharpestAngle(const std::vector<EdgePixel>& edges, double reach, double from, double to, double step) {
    std::vector<float> bins(4 * static_cast<size_t>(reach + 1.0));
    double best = from, bestSharpness = -1.0;
    for (double a = from; a <= to + 1e-12; a += step) {
        const double s = Sharpness(edges, reach, a, bins);
        if (s > bestSharpness) {
            bestSharpness = s;
            best = a;
        }
    }
    return best;
}

}  // namespace

bool MapEdges(const ReducedImage& image, EdgeMap& map, double& angle) {
    if (image.width < 3 || image.height < 3) return false;
    const std::vector<Gradient> gradients = SobelGradients(image);
    if (GradientAngle(gradients, angle) < kMinimumCoherence) return false;
    map.width = image.width - 2;
    map.height = image.height - 2;
    const double c = std::cos(angle), s = std::sin(angle);
    map.across.resize(gradients.size());
    map.down.resize(gradients.size());
    for (size_t i = 0; i < gradients.size(); ++i) {
        map.across[i] = Component(gradients[i], c, s);
        map.down[i] = Component(gradients[i], -s, c);
    }
    Saturate(map.across);
    Saturate(map.down);
    const std::vector<EdgePixel> edges = ClearEdges(map);
    const double reach = std::hypot(map.width, map.height) / 2.0 + 2.0;
    const double coarse = SharpestAngle(edges, reach, angle - kSearchReach, angle + kSearchReach, kCoarseStep);
    angle = SharpestAngle(edges, reach, coarse - kCoarseStep, coarse + kCoarseStep, kFineStep);
    return true;
}

EdgeProfiles ProjectEdges(const EdgeMap& map, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = (map.width - 1) / 2.0, cy = (map.height - 1) / 2.0;
    const double reach = cx * std::abs(c) + cy * std::abs(s) + 2.0;
    const double reachDown = cx * std::abs(s) + cy * std::abs(c) + 2.0;
    EdgeProfiles p;
    p.across.first = -reach;
    p.across.bins.assign(static_cast<size_t>(2.0 * reach) + 2, 0.0);
    p.down.first = -reachDown;
    p.down.bins.assign(static_cast<size_t>(2.0 * reachDown) + 2, 0.0);
    size_t i = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        double u = -cx * c + (y - cy) * s, v = cx * s + (y - cy) * c;
        for (int32_t x = 0; x < map.width; ++x, ++i, u += c, v -= s) {
            p.across.Add(u, map.across[i]);
            p.down.Add(v, map.down[i]);
        }
    }
    return p;
}

}  // namespace tqx::analysis
