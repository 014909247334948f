// The colour of a lattice cell: the median of an 8 x 8 grid of pixels over
// the middle of the cell, which dust and noise barely move; and a table of
// the cells on the lattice points over the scanned area.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "marks/lattice.h"

namespace tqx::analysis {

// The median of count values, which it reorders.
template <typename Value>
Value MedianOf(Value* values, size_t count) {
    std::nth_element(values, values + count / 2, values + count);
    return values[count / 2];
}

struct CellColour {
    float rgb[3] = {};
    float spread = 0.0f;  // median distance of the cell's pixels from its colour
    bool inside = false;  // the cell lies wholly in the scan
};

// The cell at lattice point (i, j); not inside when it reaches past the scan.
CellColour SampleCell(const ScanReader& scan, const Lattice& lattice, double i, double j);

// How far apart two cells' colours are: on the channel that differs most.
float ColourDistance(const float a[3], const float b[3]);

// Two cells closer than this show the same colour. Scan noise widens it:
// the median of a cell's 64 pixels strays by about a sixth of its spread,
// and a difference of two medians four times that is noise no more.
float ColourTolerance(float spreadA, float spreadB);

class CellTable {
public:
    // False when the area spans too few or too many cells of the lattice.
    bool Sample(const ScanReader& scan, const Lattice& lattice, const PixelRect& area);

    int32_t FirstColumn() const { return i0_; }
    int32_t LastColumn() const { return i0_ + columns_ - 1; }
    int32_t FirstRow() const { return j0_; }
    int32_t LastRow() const { return j0_ + rows_ - 1; }

    // The cell at (i, j); nullptr when it lies outside the table or reaches
    // outside the scan.
    const CellColour* At(int32_t i, int32_t j) const;

private:
    int32_t i0_ = 0, j0_ = 0, columns_ = 0, rows_ = 0;
    std::vector<CellColour> cells_;
};

}  // namespace tqx::analysis
