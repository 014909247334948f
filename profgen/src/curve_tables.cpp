// Stored input-curve tables, byte tables and the tone table.
#include "curve_tables.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "curve_points.h"
#include "imaging.h"
#include "model_families.h"
#include "resource_table.h"

namespace profgen {
namespace {

// Only exactly 264 patches selects the 264-patch tables; any other count uses the other set.
constexpr int kLayoutPatchCount = 264;
constexpr double kCurveFullScale = 65535.0;
// Stored 16-bit values are rescaled to 0..255: 65535 gives 255 and 32768 gives about 127.5.
constexpr double kCurveOutputScale = 255.0;
constexpr long kMaxCurveValue = 65535;

// Table numbers by family row (None, F1..F12) and column (film main, film
// present, reflective main, reflective present).
constexpr int kTable264[kFamilyCount + 1][4] = {
    {10, 7, 9, 10},   // none
    {1, 16, 19, 20},  {10, 2, 5, 6},    {4, 4, 9, 10},    {10, 7, 9, 10},
    {10, 27, 23, 24}, {10, 33, 29, 30}, {10, 39, 35, 36}, {10, 41, 43, 44},
    {47, 47, 9, 10},  {10, 52, 48, 49}, {10, 64, 54, 55}, {10, 62, 58, 59},
};
// Same rows and columns as kTable264; the row is the ResourceFamily value, with row 0 for no
// family.
constexpr int kTableOther[kFamilyCount + 1][4] = {
    {12, 8, 11, 12},  // none
    {17, 18, 21, 22}, {12, 13, 14, 15}, {12, 8, 11, 12},  {12, 8, 11, 12},
    {12, 28, 25, 26}, {12, 34, 31, 32}, {12, 40, 37, 38}, {12, 42, 45, 46},
    {12, 8, 11, 12},  {12, 53, 50, 51}, {12, 65, 56, 57}, {12, 63, 60, 61},
};

bool Is264(const CurveKey& key) { return key.count == kLayoutPatchCount; }

// Reads the three curves from the table text. The n-th space (n from 1)
// is followed by red (n mod 4 = 1), green (2) or blue (3) of row n / 4; the
// fourth is the trailing space before the line end.
int ParseCurveText(const std::string& text, double* curves[3]) {
    // Values are parsed into this local buffer and copied out only on full success, so the
    // caller's curves stay unchanged on any failure.
    double parsed[3][kCurveTableRows];
    int filled = 0;
    long spaces = 0;
    for (std::size_t pos = text.find(' '); pos != std::string::npos; pos = text.find(' ', pos + 1)) {
        ++spaces;
        // Example: spaces 1, 2 and 3 give red, green and blue of row 0, space 4 is skipped, and
        // space 1023 gives blue of row 255.
        int column = static_cast<int>(spaces % 4);
        long row = spaces / 4;
        if (column == 0) continue;
        // Space 1025 would be row 256, so parsing stops and any later text is ignored.
        if (row >= kCurveTableRows) break;
        char* end = nullptr;
        long value = std::strtol(text.c_str() + pos + 1, &end, 10);
        // A space not followed by a number, or a value outside 0..65535, rejects the whole table.
        if (end == text.c_str() + pos + 1 || value < 0 || value > kMaxCurveValue) return 0;
        parsed[column - 1][row] = static_cast<double>(value) / kCurveFullScale * kCurveOutputScale;
        ++filled;
    }
    // Fewer than 768 values, for example from a short text, gives 0.
    if (filled != 3 * kCurveTableRows) return 0;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < kCurveTableRows; ++k) curves[c][k] = parsed[c][k];
    return 1;
}

}  // namespace

int32_t CurveResourceId(int number) {
    // Number 3 has no table. Numbers 1..8 map to 103..110 and 9..65 map to 112..168, so identifier
    // 111 is never produced.
    if (number < 1 || number > 65 || number == 3) return 0;
    return number <= 8 ? 102 + number : 103 + number;
}

int CurveResourceNumber(const CurveKey& key) {
    // Columns: 0 film main, 1 film present, 2 reflective main, 3 reflective present. A 264-patch
    // reflective present call in family row 1 picks kTable264[1][3] = 20.
    int column = (key.film ? 0 : 2) + (key.presentVariant ? 1 : 0);
    int row = static_cast<int>(ResourceFamily(key.modelId));
    // The row comes from ResourceFamily, while the byte and tone tables key on TableFamily.
    return Is264(key) ? kTable264[row][column] : kTableOther[row][column];
}

int CurveResourceTypeName(int number, char* name, std::size_t capacity) {
    if (name == nullptr || CurveResourceId(number) == 0) return 0;
    int written = std::snprintf(name, capacity, "ID_CUSTOM%d", number);
    // A truncated name is a failure; the longest, "ID_CUSTOM65", needs 12 bytes including the NUL.
    return written > 0 && static_cast<std::size_t>(written) < capacity ? 1 : 0;
}

int LoadCurveResource(const char* typeName, int32_t id, double* red, double* green, double* blue) {
    if (red == nullptr || green == nullptr || blue == nullptr) return 0;
    ResourceView resource;
    if (!FindResource(typeName, id, &resource) || resource.size == 0) return 0;
    double* curves[3] = {red, green, blue};
    try {
        // A terminated copy, so the number conversion can never run past the end.
        std::string text(resource.data, resource.size);
        return ParseCurveText(text, curves);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int LoadStoredCurves(const CurveKey& key, double* red, double* green, double* blue) {
    int number = CurveResourceNumber(key);
    char name[16];
    // An out-of-range number or number 3 stops here before any resource lookup.
    if (!CurveResourceTypeName(number, name, sizeof name)) return 0;
    return LoadCurveResource(name, CurveResourceId(number), red, green, blue);
}

int BuildByteTables(const CurveKey& key, uint8_t* red, uint8_t* green, uint8_t* blue) {
    if (red == nullptr || green == nullptr || blue == nullptr) return 0;
    ByteCurveSet curves = ByteTableCurves(Is264(key), key.film != 0, TableFamily(key.modelId));
    // One set of 256-entry tables with three channel targets; the fourth slot stays null.
    imaging::ToneTableSet set{kToneTableEntries, 1, {red, green, blue, nullptr}};
    // Builds all three tables by spline through the chosen control points; any result other than 1
    // becomes 0.
    return imaging::BuildToneTables(imaging::kModeSpline, imaging::kTable1 | imaging::kTable2 | imaging::kTable3,
                                    curves.red, curves.green, curves.blue, nullptr, &set) == 1
               ? 1
               : 0;
}

int BuildToneTable(const CurveKey& key, uint8_t* toneTable) {
    if (toneTable == nullptr) return 0;
    const imaging::CurvePoint* curve = ToneCurve(Is264(key), key.film != 0, TableFamily(key.modelId));
    // Only the first table slot is filled, from a single curve.
    imaging::ToneTableSet set{kToneTableEntries, 1, {toneTable, nullptr, nullptr, nullptr}};
    constexpr int16_t kModeLinear = 2;
    return imaging::BuildToneTables(kModeLinear, imaging::kTable1, curve, nullptr, nullptr, nullptr, &set) == 1
               ? 1
               : 0;
}

int ApplyToneTable(const uint8_t* toneTable, uint8_t* lightness) {
    if (toneTable == nullptr || lightness == nullptr) return 0;
    // The 4096 bytes are described as one image that is both source and destination, so the
    // mapping happens in place.
    imaging::ImageDesc image{8, 0, kLightnessBytes, kLightnessBytes, 1, lightness, nullptr, nullptr};
    imaging::ToneTableSet set{kToneTableEntries, 1, {const_cast<uint8_t*>(toneTable), nullptr, nullptr, nullptr}};
    return imaging::ApplyToneTables(&image, &image, nullptr, nullptr, &set) == 1 ? 1 : 0;
}

}  // namespace profgen
