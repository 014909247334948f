/*
 * Builds tone lookup tables from control-point curves. BuildToneTables first checks the table
 * set's entry count. Then, for each table selected by the mask that has both a buffer and a curve,
 * it reads the curve and fills the table with either an identity ramp or sampled curve values, as
 * 8-bit or 16-bit entries. It returns 1 only when table 1 and every other requested table were
 * built.
 */
#include "imaging.h"
#include "tone_curve.h"

#include <cmath>

namespace imaging {

namespace {

using detail::CurveKind;
using detail::CurveWalker;
using detail::ToneCurve;

struct TableShape {
    int32_t entries;
    bool bytes;    // 8-bit outputs, else 16-bit
    double scale;  // output value of 1.0
};

bool ShapeOf(const ToneTableSet& set, TableShape* shape) {
    switch (set.entries) {
        case 256: case 1024: case 4096: case 16384: case 65536: break;
        default: return false;
    }
    shape->entries = set.entries;
    // A 256-entry table always uses bytes, whatever bytesPerEntry says.
    shape->bytes = set.entries == 256 || set.bytesPerEntry == 1;
    // For example, a 4096-entry 16-bit table scales to 4095, while any byte table scales to 255.
    shape->scale = shape->bytes ? 255.0 : static_cast<double>(set.entries - 1);
    return true;
}

template <typename Entry>
void FillIdentity(const TableShape& shape, Entry* table) {
    // Byte tables with more than 256 entries hold each output value for a run
    // of entries/256 inputs.
    const int32_t run = shape.bytes ? shape.entries / 256 : 1;
    for (int32_t i = 0; i < shape.entries; ++i) table[i] = static_cast<Entry>(i / run);
}

template <typename Entry>
void FillFromCurve(const TableShape& shape, const ToneCurve& curve, Entry* table) {
    const double step = 1.0 / shape.entries;
    // Clamping to 1 - step keeps every sampled entry below scale: in a 256-entry byte table,
    // 255/256 x 255 truncates to 254.
    const double ceiling = 1.0 - step;
    // The first entry comes straight from the curve's first y value and skips the clamp.
    table[0] = static_cast<Entry>(std::trunc(curve.y[0] * shape.scale));
    CurveWalker walker(curve);
    for (int32_t j = 1; j < shape.entries; ++j) {
        double v = walker.At(j * step);
        if (v < 0.0) v = 0.0;
        if (v > ceiling) v = ceiling;
        table[j] = static_cast<Entry>(v * shape.scale);
    }
}

template <typename Entry>
bool BuildTable(int16_t mode, const TableShape& shape, const CurvePoint* points, Entry* table) {
    ToneCurve curve;
    // The curve is read as a spline only when mode is kModeSpline.
    switch (detail::ReadCurve(points, mode == kModeSpline, &curve)) {
        case CurveKind::kIdentity: FillIdentity(shape, table); return true;
        case CurveKind::kCurve: FillFromCurve(shape, curve, table); return true;
        case CurveKind::kInvalid: return false;
    }
    return false;
}

}  // namespace

int16_t BuildToneTables(int16_t mode, uint16_t mask, const CurvePoint* curve1, const CurvePoint* curve2,
                        const CurvePoint* curve3, const CurvePoint* curve4, ToneTableSet* tables) {
    TableShape shape;
    if (tables == nullptr || !ShapeOf(*tables, &shape)) return 0;
    const CurvePoint* curves[4] = {curve1, curve2, curve3, curve4};
    bool built[4] = {};
    for (int t = 0; t < 4; ++t) {
        // A skipped table keeps built[t] false.
        if (!(mask & (1u << t)) || tables->table[t] == nullptr || curves[t] == nullptr) continue;
        built[t] = shape.bytes ? BuildTable(mode, shape, curves[t], static_cast<uint8_t*>(tables->table[t]))
                               : BuildTable(mode, shape, curves[t], static_cast<uint16_t*>(tables->table[t]));
    }
    // Table 1 must be requested and built, whatever else the mask selects.
    if (!(mask & kTable1) || !built[0]) return 0;
    for (int t = 1; t < 4; ++t)
        if ((mask & (1u << t)) && !built[t]) return 0;
    return 1;
}

int16_t BuildToneTablesRGB(int16_t mode, uint16_t mask, const CurvePoint* curve1, const CurvePoint* curve2,
                           const CurvePoint* curve3, ToneTableSet* tables) {
    // Clearing kTable4 means a fourth table is never built and never required.
    return BuildToneTables(mode, static_cast<uint16_t>(mask & ~kTable4), curve1, curve2, curve3, nullptr, tables);
}

}  // namespace imaging
