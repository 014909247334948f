/*
 * Builds the ICC profiles of the four built-in spaces with LittleCMS and maps their names both
 * ways. Make creates an in-memory profile for a space. sRGB and Lab come straight from LittleCMS,
 * while Adobe RGB and ProPhoto come from RgbSpace data and a tone curve through MakeRgb, which
 * also writes the description tag. BuiltInProfile serialises the profile in two passes (size, then
 * bytes), overwrites the creation date in the header with fixed bytes, and closes the profile. Any
 * failure gives an empty vector.
 */
#include "conversion/colour_spaces.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace tqx::conversion {
namespace {

struct RgbSpace {
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
    const char* description;
};

// Adobe RGB (1998): D65, the gamma 563/256.
constexpr RgbSpace kAdobeRgb{{0.3127, 0.3290, 1.0},
                             {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
                             "AdobeRGB (1998) compatible"};
constexpr double kAdobeGamma = 563.0 / 256.0;

// ROMM RGB: D50, gamma 1.8 with a straight segment of slope 1/16 below
// 16/512 of the encoded range, as the standard decodes it.
constexpr RgbSpace kRommRgb{{0.3457, 0.3585, 1.0},
                            {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}},
                            "ProPhoto RGB (ROMM) compatible"};
// The order is g, a, b, c, d: Y = (aX+b)^g for X at or above d, and cX below it. X = 0.01 lies
// below 0.03125 and gives 0.000625.
constexpr double kRommCurve[5] = {1.8, 1.0, 0.0, 1.0 / 16.0, 16.0 / 512.0};  // LittleCMS curve type 4

// LittleCMS stamps a made profile with the time it was made; a fixed date
// instead gives a space the same bytes in every file and every run.
constexpr size_t kDateOffset = 24;  // the header's dateTimeNumber: six big-endian words
constexpr uint8_t kFixedDate[12] = {0x07, 0xE8, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};  // 2024-01-01 00:00:00

void Describe(cmsHPROFILE profile, const char* description) {
    // A single-entry multilingual text. If it cannot be allocated, only the description is
    // missing.
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    if (!text) return;
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
}

cmsHPROFILE MakeRgb(const RgbSpace& space, cmsToneCurve* curve) {
    // MakeRgb owns the curve and frees it whether or not the profile is made, and a curve that
    // could not be built means no profile.
    if (!curve) return nullptr;
    // One curve is shared by all three channels.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&space.white, &space.primaries, curves);
    cmsFreeToneCurve(curve);
    if (profile) Describe(profile, space.description);
    return profile;
}

cmsHPROFILE Make(BuiltInSpace space) {
    switch (space) {
    case BuiltInSpace::sRGB:
        return cmsCreate_sRGBProfile();
    case BuiltInSpace::AdobeRGB:
        return MakeRgb(kAdobeRgb, cmsBuildGamma(nullptr, kAdobeGamma));
    case BuiltInSpace::ProPhoto:
        return MakeRgb(kRommRgb, cmsBuildParametricToneCurve(nullptr, 4, kRommCurve));
    case BuiltInSpace::Lab:
        return cmsCreateLab2Profile(nullptr);
    }
    // Reached only for a value outside the enum, and the null result becomes empty bytes.
    return nullptr;
}

}  // namespace

std::optional<BuiltInSpace> ParseBuiltInSpace(const std::string& name) {
    std::string lower(name);
    // Passing each char as unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The name is matched against SpaceName lowercased, so "prophoto" finds ProPhoto, while "Adobe
    // RGB" with a blank finds nothing.
    for (BuiltInSpace space : {BuiltInSpace::sRGB, BuiltInSpace::AdobeRGB, BuiltInSpace::ProPhoto, BuiltInSpace::Lab}) {
        std::string known = SpaceName(space);
        std::transform(known.begin(), known.end(), known.begin(), [](unsigned char c) { return std::tolower(c); });
        if (known == lower) return space;
    }
    return std::nullopt;
}

const char* SpaceName(BuiltInSpace space) {
    switch (space) {
    case BuiltInSpace::sRGB: return "sRGB";
    case BuiltInSpace::AdobeRGB: return "AdobeRGB";
    case BuiltInSpace::ProPhoto: return "ProPhoto";
    case BuiltInSpace::Lab: return "Lab";
    }
    return "";
}

std::vector<uint8_t> BuiltInProfile(BuiltInSpace space) {
    cmsHPROFILE profile = Make(space);
    if (!profile) return {};
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    // The first call, with a null buffer, only reports the size.
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        // The size check ensures the 12 date bytes at offset 24, that is bytes 24 through 35, lie
        // inside the profile before they are overwritten.
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size) || bytes.size() < kDateOffset + sizeof kFixedDate)
            bytes.clear();
        else
            std::copy(std::begin(kFixedDate), std::end(kFixedDate), bytes.begin() + kDateOffset);
    }
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace tqx::conversion
