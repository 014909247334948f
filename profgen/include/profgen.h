// The profile builder's public contract: one export, VtxCreatInputProfile,
// and the records that cross the library boundary.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// One sampled patch: device R, G, B on 0..255 and reference X, Y, Z on 0..100.
struct PatchMeasurement {
    double R, G, B;
    double X, Y, Z;
};

// One patch of the reference file: X, Y, Z on 0..100, then L*, a*, b*.
struct PatchReference {
    double X, Y, Z;
    double L, a, b;
};

// Passed by value: eight int32 fields, then twelve doubles.
struct BuildOptions {
    int32_t presentVariant;
    int32_t useDefaults;
    int32_t reserved1;
    int32_t normaliseLightness;
    int32_t reserved2;
    int32_t inputCurveMode;
    int32_t toneMode;
    int32_t reserved3;
    double reflBlack1, reflWhite1;
    double reflBlack2, reflWhite2;
    double reflBlack3, reflWhite3;
    double filmBlack1, filmWhite1;
    double filmBlack2, filmWhite2;
    double filmBlack3, filmWhite3;
};

// Writes the profile at path; returns 1 when the file was written completely,
// 0 otherwise. R, G, B of measurements are rewritten in place.
int32_t VtxCreatInputProfile(const char* path, PatchMeasurement* measurements, const PatchReference* references,
                             int32_t count, int32_t modelId, int32_t film, const char* description,
                             BuildOptions options);

// The type the program resolves by name.
typedef int32_t (*VtxCreatInputProfileFn)(const char*, PatchMeasurement*, const PatchReference*, int32_t,
                                          int32_t, int32_t, const char*, BuildOptions);
}

static_assert(sizeof(PatchMeasurement) == 48);
static_assert(sizeof(PatchReference) == 48);
static_assert(sizeof(BuildOptions) == 8 * 4 + 12 * 8);
static_assert(offsetof(BuildOptions, presentVariant) == 0);
static_assert(offsetof(BuildOptions, useDefaults) == 4);
static_assert(offsetof(BuildOptions, normaliseLightness) == 12);
static_assert(offsetof(BuildOptions, inputCurveMode) == 20);
static_assert(offsetof(BuildOptions, toneMode) == 24);
static_assert(offsetof(BuildOptions, reserved3) == 28);
static_assert(offsetof(BuildOptions, filmBlack1) == 32 + 6 * 8);
static_assert(offsetof(PatchMeasurement, X) == 24);
static_assert(offsetof(PatchReference, L) == 24);
static_assert(offsetof(BuildOptions, reflBlack1) == 32);
static_assert(offsetof(BuildOptions, filmWhite3) == 32 + 11 * 8);
