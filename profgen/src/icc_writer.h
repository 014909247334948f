// Writes the builder's tables as one fixed-layout ICC version 2 scanner
// input profile (RGB data, Lab connection space, ten tags, mft2 A2B0).
#pragma once

#include <cstdint>
#include <ctime>

namespace profgen {

inline constexpr int kInputCurveEntries = 256;
inline constexpr int kOutputCurveEntries = 4096;
inline constexpr int kGridPointsPerAxis = 33;
inline constexpr int kGridNodes = kGridPointsPerAxis * kGridPointsPerAxis * kGridPointsPerAxis;  // 35937

// Everything the profile file holds. All arrays are owned by the caller and
// must stay alive during the write.
struct ProfileContent {
    uint32_t modelId = 0;             // written unchanged as the device model
    int32_t film = 0;                 // 0 reflective, 1 transparency (device attributes)
    const char* description = nullptr;  // first 36 bytes used; null counts as empty
    // Red, green, blue input curves, 256 entries each on 0..255 (rTRC, gTRC,
    // bTRC and the A2B0 input tables).
    const double* inputCurves[3] = {nullptr, nullptr, nullptr};
    // 3 x 3 colorant matrix, 9 doubles: X row (R, G, B), Y row, Z row.
    const double* colorant = nullptr;
    // Lookup table planes L', a', b' on 0..255, kGridNodes each, node index
    // (r * 33 + g) * 33 + b.
    const double* lutPlanes[3] = {nullptr, nullptr, nullptr};
    // Output curves for L*, a*, b*, 4096 entries each on 0..1.
    const float* outputCurves[3] = {nullptr, nullptr, nullptr};
};

// Writes the profile at path, stamped with the current time. Returns 1 when
// the file was written completely, 0 otherwise. A failed call leaves any
// existing file at path untouched.
int WriteProfile(const char* path, const ProfileContent& content);

// The same with a given creation time (seconds since the epoch, UTC).
int WriteProfileAt(const char* path, const ProfileContent& content, std::time_t created);

}  // namespace profgen
