/*
 * Turns the accuracy results into per-patch views for the report and supplies the colours they are
 * drawn in. These are sRGB hex codes through Little CMS, a green-to-red scale for differences, and
 * black or white text chosen by lightness.
 */
#include "patch_view.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tqx::report {
namespace {

// Every difference of 6 or more gets the same red.
constexpr double kRedFrom = 6.0;  // CIEDE2000
constexpr double kTextOnDarkBelow = 55.0;  // L*

std::string Hex(const uint8_t rgb[3]) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

}  // namespace

std::vector<std::string> ScreenColours(const std::vector<Lab>& colours) {
    // Each entry starts as mid-gray, and callers get exactly that when a profile or the transform
    // cannot be created.
    std::vector<std::string> hex(colours.size(), "#808080");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = lab && srgb ? cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8,
                                                               INTENT_RELATIVE_COLORIMETRIC, 0)
                                          : nullptr;
    // The profiles can be closed once the transform exists; only the transform is used by the
    // loop.
    if (lab) cmsCloseProfile(lab);
    if (srgb) cmsCloseProfile(srgb);
    if (!transform) return hex;
    for (size_t i = 0; i < colours.size(); ++i) {
        const cmsCIELab in{colours[i][0], colours[i][1], colours[i][2]};
        uint8_t rgb[3];
        cmsDoTransform(transform, &in, rgb, 1);
        hex[i] = Hex(rgb);
    }
    cmsDeleteTransform(transform);
    return hex;
}

std::string DifferenceColour(double difference) {
    // Hue from green (1/3) to red (0) at saturation 0.85 and value 0.95.
    const double t = std::clamp(difference / kRedFrom, 0.0, 1.0);
    // t runs from 0 at no difference to 1 at kRedFrom, and hue is scaled to the six HSV sectors. A
    // difference of 3 gives t 0.5, hue 1.0, f 0 and sector 1, where q equals v: yellow.
    const double hue = (1.0 - t) / 3.0 * 6.0, s = 0.85, v = 0.95;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
    const double sector[6][3] = {{v, u, p}, {q, v, p}, {p, v, u}, {p, q, v}, {u, p, v}, {v, p, q}};
    const auto& rgb = sector[static_cast<int>(std::floor(hue)) % 6];
    const uint8_t bytes[3] = {static_cast<uint8_t>(std::lround(rgb[0] * 255)),
                              static_cast<uint8_t>(std::lround(rgb[1] * 255)),
                              static_cast<uint8_t>(std::lround(rgb[2] * 255))};
    return Hex(bytes);
}

std::string TextColourOn(double lightness) { return lightness < kTextOnDarkBelow ? "#ffffff" : "#000000"; }

std::vector<PatchView> ViewPatches(const engine::TargetPatches& patches, const accuracy::TargetAccuracy& accuracy) {
    const accuracy::ProfileAccuracy& measured = accuracy.overall;
    // Only as many patches as every list holds are viewed, so lists of unequal length are never
    // read past their end.
    const size_t count = std::min({measured.differences.size(), measured.colours.size(), measured.compared.size(),
                                   accuracy.places.size()});
    std::vector<Lab> references(measured.compared.begin(), measured.compared.begin() + static_cast<long>(count));
    std::vector<Lab> profiles(measured.colours.begin(), measured.colours.begin() + static_cast<long>(count));
    const std::vector<std::string> referenceColours = ScreenColours(references);
    const std::vector<std::string> profileColours = ScreenColours(profiles);
    std::vector<PatchView> views(count);
    for (size_t i = 0; i < count; ++i) {
        PatchView& view = views[i];
        // A missing name falls back to the 1-based record number.
        view.name = i < patches.references.names.size() ? patches.references.names[i] : std::to_string(i + 1);
        view.place = accuracy.places[i];
        view.reference = references[i];
        view.profile = profiles[i];
        view.difference = measured.differences[i];
        view.referenceColour = referenceColours[i];
        view.profileColour = profileColours[i];
    }
    return views;
}

}  // namespace tqx::report
