#include "accuracy/profile_accuracy.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace tqx {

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
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double rgb[3] = {device[i].R / 255.0, device[i].G / 255.0, device[i].B / 255.0};
        cmsCIELab got{};
        cmsDoTransform(transform, rgb, &got, 1);
        const cmsCIELab want{reference[i].L, reference[i].a, reference[i].b};
        const double dE = cmsCIE2000DeltaE(&got, &want, 1.0, 1.0, 1.0);
        sum += dE;
        accuracy.max = std::max(accuracy.max, dE);
    }
    cmsDeleteTransform(transform);
    accuracy.patches = count;
    accuracy.mean = count > 0 ? sum / count : 0.0;
    return true;
}

}  // namespace tqx
