#include "accuracy/profile_accuracy.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "chart/it8_chart.h"

namespace tqx::accuracy {
namespace {

constexpr int kGrayScale = it8chart::kGraySteps;  // the last entries of a target

// The profile's L*a*b* of every patch's device values.
bool ProfileColours(const std::filesystem::path& profile, const PatchMeasurement* device, int count,
                    std::vector<cmsCIELab>& colours) {
    // LittleCMS reads what it can of a cut file; a score of half a profile
    // would say nothing.
    if (count <= 0 || !IsWholeProfile(profile)) return false;
    cmsHPROFILE input = cmsOpenProfileFromFile(profile.c_str(), "r");
    if (!input) return false;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // No optimisation: the profile's own tables are evaluated, not a
    // resampled copy of them.
    cmsHTRANSFORM transform =
        cmsCreateTransform(input, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsCloseProfile(lab);
    cmsCloseProfile(input);
    if (!transform) return false;
    colours.assign(static_cast<size_t>(count), cmsCIELab{});
    for (int i = 0; i < count; ++i) {
        const double rgb[3] = {device[i].R / 255.0, device[i].G / 255.0, device[i].B / 255.0};
        cmsDoTransform(transform, rgb, &colours[static_cast<size_t>(i)], 1);
    }
    cmsDeleteTransform(transform);
    return true;
}

// lightness(i) gives the reference L* that patch i is compared with.
template <typename Lightness>
void Score(const std::vector<cmsCIELab>& colours, const PatchReference* reference, Lightness lightness,
           ProfileAccuracy& accuracy) {
    double sum = 0.0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const cmsCIELab want{lightness(i), reference[i].a, reference[i].b};
        const double dE = cmsCIE2000DeltaE(&colours[i], &want, 1.0, 1.0, 1.0);
        sum += dE;
        accuracy.differences.push_back(dE);
        accuracy.colours.push_back({colours[i].L, colours[i].a, colours[i].b});
        accuracy.compared.push_back({want.L, want.a, want.b});
        accuracy.max = std::max(accuracy.max, dE);
    }
    accuracy.patches = static_cast<int>(colours.size());
    accuracy.mean = colours.empty() ? 0.0 : sum / static_cast<double>(colours.size());
}

}  // namespace

bool IsWholeProfile(const std::filesystem::path& profile) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(profile, ec);
    unsigned char header[4] = {};
    std::ifstream in(profile, std::ios::binary);
    if (ec || size < 128 || !in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const std::uintmax_t declared = (std::uintmax_t{header[0]} << 24) | (std::uintmax_t{header[1]} << 16) |
                                    (std::uintmax_t{header[2]} << 8) | header[3];
    return declared >= 128 && declared <= size;
}

bool MeasureProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                            const PatchReference* reference, int count, ProfileAccuracy& accuracy) {
    accuracy = ProfileAccuracy{};
    std::vector<cmsCIELab> colours;
    if (!ProfileColours(profile, device, count, colours)) return false;
    Score(colours, reference, [&](size_t i) { return reference[i].L; }, accuracy);
    return true;
}

bool MeasureFilmProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                                const PatchReference* reference, int count, ProfileAccuracy& accuracy) {
    accuracy = ProfileAccuracy{};
    std::vector<cmsCIELab> colours;
    if (count < kGrayScale || !ProfileColours(profile, device, count, colours)) return false;
    // The stretch is the straight line that takes the gray scale's reference
    // lightness onto the profile's own, fitted by least squares.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = count - kGrayScale; i < count; ++i) {
        const double x = reference[i].L, y = colours[static_cast<size_t>(i)].L;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double spread = n * sxx - sx * sx;
    if (!(spread > 0.0)) return false;
    const double slope = (n * sxy - sx * sy) / spread;
    const double offset = (sy - slope * sx) / n;
    Score(colours, reference, [&](size_t i) { return slope * reference[i].L + offset; }, accuracy);
    return true;
}

}  // namespace tqx::accuracy
