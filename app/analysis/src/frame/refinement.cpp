#include "frame/refinement.h"

#include "frame/texture.h"

namespace tqx::analysis {
namespace {

struct Position {
    int32_t x, y;
};

// Halves block towards its corner; returns where it stood after the first
// halving. A cell that is already small enough keeps its own position.
Position RefineCorner(BlockNode& block, int order) {
    Position afterFirst{block.x, block.y};
    bool first = true;
    while (Area(block.block) > kSmallBlockArea) {
        const int q = TestQuadrants(block, order, kTextureThreshold);
        if (q != 0) block = QuadrantOf(block, q);
        if (first) afterFirst = {block.x, block.y};
        first = false;
        if (q == 0) break;
    }
    return afterFirst;
}

// One pass over list; returns false when no block was split. Blocks that
// are already small are carried into the next list: when odd sizes leave
// blocks on both sides of the limit, ending the pass at the first small one
// would drop the rest of the side or leave large blocks unrefined.
bool RefinePass(BlockList& list, int order) {
    const SideHalves halves = HalvesOfOrder(order);
    BlockList subBlocks;
    BlockList carried;  // the small blocks among subBlocks
    bool preferredFound = false;
    bool split = false;
    for (const BlockNode& node : list) {
        if (Area(node.block) <= kSmallBlockArea) {
            subBlocks.push_back(node);
            carried.push_back(node);
            continue;
        }
        split = true;
        const int mask = TestQuadrants(node, order, kTextureThreshold);
        const bool hasPreferred = (mask & (halves.preferred[0] | halves.preferred[1])) != 0;
        if (hasPreferred && !preferredFound) {
            subBlocks = carried;  // only the other halves' quadrants go
            preferredFound = true;
        }
        for (int bit : halves.preferred) {
            if (mask & bit) subBlocks.push_back(QuadrantOf(node, QuadrantOfMaskBit(bit)));
        }
        if (preferredFound) continue;
        for (int bit : halves.other) {
            if (mask & bit) subBlocks.push_back(QuadrantOf(node, QuadrantOfMaskBit(bit)));
        }
    }
    if (!split || subBlocks.empty()) return false;
    list = std::move(subBlocks);
    return true;
}

}  // namespace

bool RefineCorners(const CellGrid& grid, const BorderLists& lists, CornerBlocks& corners) {
    corners = {grid.Cell(lists.leftColumn, lists.topRow), grid.Cell(lists.rightColumn, lists.topRow),
               grid.Cell(lists.leftColumn, lists.bottomRow),
               grid.Cell(lists.rightColumn, lists.bottomRow)};
    std::array<Position, 4> first{};
    for (int i = 0; i < 4; ++i) first[i] = RefineCorner(corners[i], kOrderTopLeftCorner + i);
    const Position tl = first[0], tr = first[1], bl = first[2], br = first[3];
    return tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x;
}

void RefineEdgeList(BlockList& list, int order) {
    while (RefinePass(list, order)) {
    }
}

}  // namespace tqx::analysis
