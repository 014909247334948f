// The tone file (extension DCT) that the scanner drivers read: the measured
// and target values of the gray-scale steps and, per channel, a degree-5
// polynomial from measured value to target value over the darkest seven.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tonal/calibration_record.h"
#include "engine/reference/patch_tables.h"
#include "tonal/tonal_fit.h"

namespace tqx::engine {

namespace tone_file {
inline constexpr uint16_t kByteOrder = 0x4949;  // "II"
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kOffsetByteOrder = 0;
inline constexpr size_t kOffsetVersion = 2;
inline constexpr size_t kOffsetBitsPerChannel = 4;
inline constexpr size_t kOffsetCount = 6;
inline constexpr size_t kOffsetDegree = 8;
inline constexpr size_t kOffsetFirstFitted = 10;
inline constexpr size_t kOffsetLastFitted = 12;
inline constexpr size_t kOffsetCoefficients = 16;  // 18 doubles: R c0..c5, G, B
inline constexpr size_t kHeaderBytes = 288;        // zero from 160 on
inline constexpr size_t kRecordBytes = 20;         // a NeutralPatch as ten words
inline constexpr int kFittedNeutrals = 7;          // the darkest steps fit the curves
}  // namespace tone_file

// Per channel: target X from measured R, Y from G, Z from B.
struct ChannelTones {
    TonePolynomial r{}, g{}, b{};
};

// The present steps in neutral order, word 0 cleared.
std::vector<NeutralPatch> PresentNeutrals(const NeutralTable& neutrals);

// The tone curves from the last kFittedNeutrals of the list; nothing when
// the list is shorter or the fit is singular.
std::optional<ChannelTones> FitToneFileCurves(const std::vector<NeutralPatch>& present);

// The whole file: header with the curves, then the records.
CalibrationRecord EncodeToneFile(int bitsPerChannel, const std::vector<NeutralPatch>& present,
                                 const ChannelTones& tones);

}  // namespace tqx::engine
