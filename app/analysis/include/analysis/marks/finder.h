// Finds the three registration marks of a scanned IT8.7 target from the
// target's own structure: the regular lattice of its patches, the paper
// around the patch grid and the gray scale below it. The marks are where the
// sampling step expects them: UL one pitch up and left of the first patch's
// centre, UR 23 column pitches to its right, BR 13 row pitches below UR.
//
// Plain structures and a free function; no state survives a call and the
// image is never written. A scan that does not show a target of the given
// layout is refused with a reason rather than given a wrong grid.
#pragma once

#include <cstdint>

#include "analysis/frame/detection.h"
#include "chart/it8_chart.h"

namespace tqx::analysis {

// The scanned target: interleaved R, G, B, rows top to bottom. Samples of 8
// bits take one byte, wider ones (9 to 16 bits, values below 2^bits) two.
struct ScanView {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerSample = 8;
    int32_t stride = 0;  // samples from one row to the next, at least 3 x width
    const void* pixels = nullptr;
};

inline constexpr int32_t kTargetRows = it8chart::kRows;        // rows A-L
inline constexpr int32_t kTargetColumns = it8chart::kColumns;  // columns 1-22

struct MarkSearch {
    ScanView image;
    // Where the target lies (inclusive pixels); all zero for the whole image.
    TargetFrame frame;
    // The patches the reference data file lists in each row (A first), 1 to
    // 22 (19 or 22 for the layouts in use). Columns beyond a row's count may
    // hold anything.
    int32_t columnsInRow[kTargetRows] = {};
};

// Why no marks were proposed, in the order the finder tests for them.
enum MarkRefusal : int32_t {
    kMarksFound = 0,
    kUnusableImage = 1,   // bit depth, geometry or frame cannot describe a scan
    kNoPatchGrid = 2,     // no regular lattice of patches on paper
    kLayoutMismatch = 3,  // a grid, but not with the rows and columns of the layout
    kIrregularGrid = 4,   // the patch edges do not fit one straight grid closely enough
    kNoGrayScale = 5,     // no gray scale, lightest step first, below the grid
    kOutsideImage = 6,    // the gray scale or sampling windows of the grid would leave the image
};

struct MarkPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct FoundMarks {
    MarkPoint UL, UR, BR;     // pixels of the scan, origin top left, y downwards
    double confidence = 0.0;  // 0 to 1; marks are proposed from kMinimumMarkConfidence on
    int32_t refusal = kNoPatchGrid;
    double pitch = 0.0;         // patch pitch along a row, in pixels
    double angleDegrees = 0.0;  // clockwise tilt of the rows
    double residual = 0.0;      // RMS distance of the measured patch edges from the grid, in pixels
};

inline constexpr double kMinimumMarkConfidence = 0.5;

// Returns 1 with the marks in found, or 0 with found.refusal saying why
// (the marks are then zero). confidence is filled in both cases.
int FindRegistrationMarks(const MarkSearch& search, FoundMarks& found);

}  // namespace tqx::analysis
