// The colour file (".cp") that the scanner drivers read: one record with
// the scanner's identity, the date, per-channel tone polynomials and the
// matrix from linearised R, G, B to X, Y, Z with its inverse, fitted over
// 240 grid patches and the 24 gray-scale steps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tonal/calibration_record.h"
#include "reference/reference_white.h"
#include "engine/creation/profile_creation.h"
#include "tonal/tonal_fit.h"
#include "tonal/tone_file.h"

namespace tqx::engine {

namespace colour_file {
inline constexpr uint32_t kRecordBytes = 470;       // newer driver generation
inline constexpr uint32_t kShortRecordBytes = 468;  // older: a 2-byte model field
inline constexpr size_t kOffsetSize = 0;
inline constexpr size_t kOffsetMaker = 4;
inline constexpr size_t kOffsetModelName = 68;
inline constexpr size_t kTextField = 64;
inline constexpr size_t kOffsetDate = 132;
inline constexpr size_t kDateField = 16;
inline constexpr size_t kOffsetModelId = 148;
// Fields after the model identification, as offsets in the long record;
// the short record has each of them 2 bytes earlier.
inline constexpr size_t kOffsetBitsPerChannel = 152;
inline constexpr size_t kOffsetLevels = 154;
inline constexpr size_t kOffsetFilm = 156;
inline constexpr size_t kOffsetWhitePoint = 158;
inline constexpr size_t kOffsetTones = 182;  // R, G, B: 6 doubles each
inline constexpr size_t kOffsetMatrix = 326;
inline constexpr size_t kOffsetInverse = 398;
inline constexpr uint16_t kLevels = 256;
inline constexpr const char* kMaker = "Veltrano";
inline constexpr std::array<double, 3> kWhitePoint = kReferenceWhite;
inline constexpr int kRecords = 264;      // 240 grid patches, then the gray scale
inline constexpr int kGridRecords = 240;  // rows 1-12 by 1-22 without 20-22 of rows 1-8
}  // namespace colour_file

// The grid positions of the colour file, in its order.
std::vector<GridPosition> ColourFilePositions();

struct ColourFit {
    ChannelTones tones;  // X from R, Y from G, Z from B over the gray scale
    Matrix3 matrix{};    // rows X, Y, Z; columns linearised R, G, B
    Matrix3 inverse{};
};

// The 264 device values and device-scaled reference values of the file.
struct ColourSamples {
    std::vector<Vector3> rgb;
    std::vector<Vector3> xyz;
};

// Nothing when a fit is singular.
std::optional<ColourFit> FitColourFile(const ColourSamples& samples);

struct ColourFileHeader {
    std::string modelName;
    CalendarDate date;
    ScannerIdentity scanner;
    bool film = false;
};

CalibrationRecord EncodeColourFile(const ColourFileHeader& header, const ColourFit& fit);

}  // namespace tqx::engine
