// Model-specific curve data carried by the builder and the rules that choose
// among them: stored input-curve tables, byte tables and the tone table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace profgen {

// What every choice of curve data is keyed on.
struct CurveKey {
    int32_t count = 0;           // patch count; exactly 264 selects the 264-patch set
    int32_t film = 0;            // non-zero: transparent media
    int32_t presentVariant = 0;  // non-zero: the present profile variant
    int32_t modelId = 0;         // model code * 65536 + variant
};

inline constexpr int kCurveTableRows = 256;
inline constexpr int kToneTableEntries = 256;
inline constexpr int kLightnessBytes = 4096;

// Stored curve tables: resource type "ID_CUSTOM<n>" (n = 1..65 except 3).
// Identifier 102 + n for n <= 8, 103 + n above; 0 for a number with no table.
int32_t CurveResourceId(int number);

// The table number (1..65) chosen for mode 2 input curves.
int CurveResourceNumber(const CurveKey& key);

// Writes "ID_CUSTOM<number>" into name (capacity bytes). Returns 1/0.
int CurveResourceTypeName(int number, char* name, std::size_t capacity);

// Parses the resource of that type and identifier into three 256-entry
// curves on 0..255. Returns 0 when the resource is missing or not a complete
// table; the curves are then left unchanged.
int LoadCurveResource(const char* typeName, int32_t id, double* red, double* green, double* blue);

// Selection and load in one: the mode 2 input curves for key.
int LoadStoredCurves(const CurveKey& key, double* red, double* green, double* blue);

// Mode 1 byte tables (256 bytes each) for the key's layout, media and model.
int BuildByteTables(const CurveKey& key, uint8_t* red, uint8_t* green, uint8_t* blue);

// The 256-byte tone table for the key's layout, media and model.
int BuildToneTable(const CurveKey& key, uint8_t* toneTable);

// Passes the 4096 lightness bytes through the tone table, in place.
int ApplyToneTable(const uint8_t* toneTable, uint8_t* lightness);

}  // namespace profgen
