/*
 * Scores a profile by sending each patch's measured R, G, B through LittleCMS to L*a*b* and taking
 * the CIEDE2000 difference from that patch's reference L*a*b*, keeping every difference in record
 * order with their mean and largest.
 */
#include "accuracy/profile_accuracy.h"

#include <lcms2.h>

#include <algorithm>

namespace tqx {

bool MeasureProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                            const PatchReference* reference, int count, ProfileAccuracy& accuracy) {
    // Reset first, so that a false return leaves an empty result rather than an earlier call's
    // numbers.
    accuracy = ProfileAccuracy{};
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
        // TYPE_RGB_DBL takes 0..1, so 255, 128, 0 becomes 1.0, about 0.502 and 0.0.
        const double rgb[3] = {device[i].R / 255.0, device[i].G / 255.0, device[i].B / 255.0};
        cmsCIELab got{};
        cmsDoTransform(transform, rgb, &got, 1);
        const cmsCIELab want{reference[i].L, reference[i].a, reference[i].b};
        const double dE = cmsCIE2000DeltaE(&got, &want, 1.0, 1.0, 1.0);
        sum += dE;
        accuracy.differences.push_back(dE);
        accuracy.max = std::max(accuracy.max, dE);
    }
    cmsDeleteTransform(transform);
    accuracy.patches = count;
    // With no patches the loop is skipped and the call still returns true, with mean and max zero.
    accuracy.mean = count > 0 ? sum / count : 0.0;
    return true;
}

}  // namespace tqx
