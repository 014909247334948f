// The scanner model families F1..F12 that choose defaults and curve data.
// A model identifier is model code * 65536 + variant.
#pragma once

#include <cstdint>

namespace profgen {

enum class Family : int {
    None = 0,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr int kFamilyCount = 12;

inline constexpr uint16_t ModelCode(int32_t modelId) { return static_cast<uint16_t>(static_cast<uint32_t>(modelId) >> 16); }
inline constexpr uint16_t ModelVariant(int32_t modelId) { return static_cast<uint16_t>(static_cast<uint32_t>(modelId) & 0xFFFF); }
inline constexpr int32_t MakeModelId(uint16_t code, uint16_t variant) {
    return static_cast<int32_t>((static_cast<uint32_t>(code) << 16) | variant);
}

// Family for the curve-table resources: F3 holds only its two complete
// identifiers (variant 0).
Family ResourceFamily(int32_t modelId);

// Family for the byte tables and tone tables: F3 and F9 match on the code.
Family TableFamily(int32_t modelId);

// The codes matched on the code alone for a family (F3's two codes included),
// written into codes (up to capacity); returns how many the family has.
int FamilyCodes(Family family, uint16_t* codes, int capacity);

// The one code that is in a family only with a given variant: variant 2 is
// in F2, variant 0 in F8, any other variant in no family.
inline constexpr uint16_t kSharedFamilyCode = 0x0800;

// Codes of F3 and F9, any variant: plain input curves by default.
bool IsPlainCurveModel(int32_t modelId);

// Codes of F1: film profiles are always lightness-normalised.
bool IsFilmNormalisedModel(int32_t modelId);

}  // namespace profgen
