/*
 * Picks one of three patch layouts from an entry count and a maker flag, and says which grid cells
 * each layout holds. GridPositions lists those cells row by row, left to right, which is the order
 * the entries are expected in.
 */
#include "engine/reference/patch_tables.h"

namespace tqx::engine {
namespace {

constexpr int kShortRows = 8;  // rows A-H lack columns 20-22 on a Kodak target

}  // namespace

PatchLayout PatchLayout::For(int entryCount, bool kodakTarget) {
    // The full count wins whatever the flag says. The Kodak count without the flag falls through
    // to Standard.
    if (entryCount == kFullTargetCount) return PatchLayout(Kind::Full);
    if (entryCount == kKodakTargetCount && kodakTarget) return PatchLayout(Kind::Kodak);
    return PatchLayout(Kind::Standard);
}

bool PatchLayout::Contains(int row, int column) const {
    if (row < 1 || row > kGridRows || column < 1 || column > kGridColumns) return false;
    switch (kind_) {
        case Kind::Full: return true;
        // In the Kodak layout the first kShortRows rows stop at kShortRowColumns, and later rows
        // run the full width.
        case Kind::Kodak: return row > kShortRows || column <= kShortRowColumns;
        case Kind::Standard: return column <= kShortRowColumns;
    }
    return false;
}

int PatchLayout::GridCount() const {
    switch (kind_) {
        case Kind::Full: return kGridRows * kGridColumns;
        // This is kShortRows short rows plus the remaining rows at full width, matching what
        // Contains accepts cell by cell.
        case Kind::Kodak: return kShortRows * kShortRowColumns + (kGridRows - kShortRows) * kGridColumns;
        case Kind::Standard: return kGridRows * kShortRowColumns;
    }
    return 0;
}

std::vector<GridPosition> PatchLayout::GridPositions() const {
    std::vector<GridPosition> positions;
    positions.reserve(static_cast<size_t>(GridCount()));
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            if (Contains(row, column)) positions.push_back({row, column});
        }
    }
    return positions;
}

// True exactly for the cells that the Kodak layout leaves out of its short rows.
bool OutsideMeasurementRows(int row, int column) {
    return row >= 1 && row <= kShortRows && column > kShortRowColumns && column <= kGridColumns;
}

}  // namespace tqx::engine
