/*
 * Finds the textured region on the coarse grid and lists the cells along its outside.
 * CollectBorderCells scans whole columns inward from the left and from the right, flagging their
 * textured cells. WalkTop and WalkBottom then follow the region's upper and lower boundary column
 * by column between those two columns. Flags mark only cells of the two outer columns.
 */
#include "frame/grid.h"

#include "frame/texture.h"

namespace tqx::analysis {
namespace {

// Inserting at the front keeps the newest cell first; ScanColumn, going down, leaves a column's
// cells in descending row order.
void PushFront(BlockList& list, const BlockNode& node) { list.insert(list.begin(), node); }

// Tests all cells of a column, marking the textured ones and putting them in
// front of list; true when any was textured.
bool ScanColumn(CellGrid& grid, int column, BlockList& list) {
    bool any = false;
    for (int row = 0; row < kGridRows; ++row) {
        if (!grid.TestAndFlag(column, row)) continue;
        PushFront(list, grid.Cell(column, row));
        any = true;
    }
    return any;
}

// One walk along the top (step -1, rows towards 0) or the bottom (step +1,
// rows towards 7) of the region, from column `from` to column `to`.
void WalkEdge(CellGrid& grid, int from, int to, int& row, int step, BlockList& list,
              bool& cornerMode) {
    const int dir = to > from ? 1 : -1;
    PushFront(list, grid.Cell(from, row));
    for (int c = from + dir; c != to + dir; c += dir) {
        int textured = 0;
        int outermost = row;
        // The search starts at the current row and goes outward only, so a boundary that steps
        // back inward is not followed.
        for (int r = row; r >= 0 && r < kGridRows; r += step) {
            if (!grid.Test(c, r)) continue;
            ++textured;
            outermost = r;
        }
        if (textured == 0) continue;
        // Moving outward drops every cell collected so far, the start cell too, and ends corner
        // mode; e.g. a top walk at row 2 meeting textured rows 2 and 1 clears the list, pushes row
        // 1 and continues from there.
        if (textured > 1 || outermost != row) {
            list.clear();
            cornerMode = false;
        }
        PushFront(list, grid.Cell(c, outermost));
        row = outermost;
    }
}

void CollectSingleColumn(const CellGrid& grid, int column, BorderLists& lists) {
    for (int row = 0; row < kGridRows; ++row) {
        if (!grid.Flagged(column, row)) continue;
        lists.top.push_back(grid.Cell(column, row));
        lists.topRow = row;
        break;
    }
    for (int row = kGridRows - 1; row >= 0; --row) {
        if (!grid.Flagged(column, row)) continue;
        lists.bottom.push_back(grid.Cell(column, row));
        lists.bottomRow = row;
        break;
    }
    lists.cornerMode = false;
}

void WalkTop(CellGrid& grid, BorderLists& lists) {
    const int J = lists.leftColumn, K = lists.rightColumn;
    int n = 0;
    while (n < kGridRows && !grid.Flagged(J, n) && !grid.Flagged(K, n)) ++n;
    if (n == kGridRows) return;  // column J always holds a textured cell
    // The walk starts from whichever outer column reaches row n first; corner mode needs both
    // columns to reach it.
    const bool fromLeft = grid.Flagged(J, n);
    lists.cornerMode = grid.Flagged(J, n) && grid.Flagged(K, n);
    WalkEdge(grid, fromLeft ? J : K, fromLeft ? K : J, n, -1, lists.top, lists.cornerMode);
    lists.topRow = n;
}

void WalkBottom(CellGrid& grid, BorderLists& lists) {
    const int J = lists.leftColumn, K = lists.rightColumn;
    int g = kGridRows - 1;
    while (g >= 0 && !grid.Flagged(K, g) && !grid.Flagged(J, g)) --g;
    if (g < 0) return;
    const bool fromRight = grid.Flagged(K, g);
    // The flag is ANDed with WalkTop's result, so WalkTop must run first.
    lists.cornerMode = lists.cornerMode && grid.Flagged(J, g) && grid.Flagged(K, g);
    WalkEdge(grid, fromRight ? K : J, fromRight ? J : K, g, +1, lists.bottom, lists.cornerMode);
    lists.bottomRow = g;
}

}  // namespace

CellGrid::CellGrid(const ImageBlock& image)
    : image_(image), cellWidth_(image.width / kGridColumns), cellHeight_(image.height / kGridRows) {}

BlockNode CellGrid::Cell(int column, int row) const {
    const int32_t x = column * cellWidth_;
    const int32_t y = row * cellHeight_;
    // e.g. a width of 100 gives 16-pixel cells and a last column at x 80 that is 20 wide.
    const int32_t w = column == kGridColumns - 1 ? image_.width - x : cellWidth_;
    const int32_t h = row == kGridRows - 1 ? image_.height - y : cellHeight_;
    return MakeNode(image_, x, y, w, h);
}

bool CellGrid::Test(int column, int row) const {
    uint8_t& known = tested_[column][row];
    if (known == 0) known = IsTexturedBlock(Cell(column, row).block, kTextureThreshold) ? 2 : 1;
    return known == 2;
}

bool CellGrid::TestAndFlag(int column, int row) {
    const bool textured = Test(column, row);
    if (textured) flags_[column][row] = true;
    return textured;
}

bool CollectBorderCells(CellGrid& grid, BorderLists& lists) {
    int J = 0;
    while (J < kGridColumns && !ScanColumn(grid, J, lists.left)) ++J;
    if (J == kGridColumns) return false;
    int K = kGridColumns - 1;
    while (K > J && !ScanColumn(grid, K, lists.right)) --K;
    // When only column J is textured, the cached scan gives the right list the same cells as the
    // left.
    if (K == J) ScanColumn(grid, J, lists.right);
    lists.leftColumn = J;
    lists.rightColumn = K;
    if (K == J) {
        CollectSingleColumn(grid, J, lists);
        return true;
    }
    WalkTop(grid, lists);
    WalkBottom(grid, lists);
    return true;
}

}  // namespace tqx::analysis
