// The coarse 6 × 8 grid of cells whose texture locates the chart, and the
// lists of textured cells on each side of it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame/image_block.h"

namespace tqx::analysis {

inline constexpr int kGridColumns = 6;
inline constexpr int kGridRows = 8;

// Cells of W/6 × H/8 pixels; the last column and row absorb the remainder.
class CellGrid {
public:
    explicit CellGrid(const ImageBlock& image);  // image stride in pixels

    BlockNode Cell(int column, int row) const;
    // Tests a cell for texture without marking it.
    bool Test(int column, int row) const;
    // Tests a cell and marks it when textured.
    bool TestAndFlag(int column, int row);
    bool Flagged(int column, int row) const { return flags_[column][row]; }

private:
    ImageBlock image_;
    int32_t cellWidth_;
    int32_t cellHeight_;
    std::array<std::array<bool, kGridRows>, kGridColumns> flags_{};
    // Test results by cell: 0 untested, 1 plain, 2 textured. The walks test
    // some cells more than once.
    mutable std::array<std::array<uint8_t, kGridRows>, kGridColumns> tested_{};
};

// Candidate blocks of one side. New cells go to the front.
using BlockList = std::vector<BlockNode>;

struct BorderLists {
    BlockList left, right, top, bottom;
    bool cornerMode = false;
    // Columns J, K and rows N, G of the corner cells.
    int leftColumn = 0, rightColumn = 0, topRow = 0, bottomRow = 0;
};

// Collects the textured cells on the outside of the textured region. Returns
// false when no cell of the image is textured.
bool CollectBorderCells(CellGrid& grid, BorderLists& lists);

}  // namespace tqx::analysis
