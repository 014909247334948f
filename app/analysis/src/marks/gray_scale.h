// The gray scale below the fitted grid: 24 steps at row 14.5, columns 0 to
// 23, which must run from light to dark. A turned scan shows none there,
// one scanned from the back shows it darkest first.
#pragma once

#include <cstdint>

#include "marks/lattice.h"

namespace tqx::analysis {

struct GrayScaleCheck {
    bool inside = false;      // every step lies in the scan
    int32_t reversals = 0;    // steps clearly lighter than the step before them
    double fall = 0.0;        // lightest less darkest step, tones summed over the channels
    double confidence = 0.0;  // 1 without reversals, lower with one, 0 with more or too small a fall
};

// marks: the grid with its origin at the upper-left mark.
GrayScaleCheck CheckGrayScale(const ScanReader& scan, const Lattice& marks);

}  // namespace tqx::analysis
