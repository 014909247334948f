/*
 * Checks that SortBlockList orders block nodes ascending by either coordinate pair and leaves an
 * empty list empty; the nodes carry empty blocks, and only their positions are compared.
 */
#include <gtest/gtest.h>

#include "analysis/frame_edge_search.h"

namespace tqx::analysis {
namespace {

BlockList Nodes(std::initializer_list<std::pair<int32_t, int32_t>> positions) {
    BlockList list;
    for (auto [x, y] : positions) list.push_back(BlockNode{x, y, ImageBlock{}});
    return list;
}

std::vector<std::pair<int32_t, int32_t>> Positions(const BlockList& list) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const BlockNode& n : list) out.emplace_back(n.x, n.y);
    return out;
}

TEST(SortBlockList, OrdersByEitherKeyAscending) {
    // Two nodes share y = 5 and two share x = 10, so both tie-breaks show: kYThenX puts (10, 7)
    // last, and kXThenY puts it second.
    BlockList list = Nodes({{30, 5}, {10, 7}, {20, 5}, {10, 5}});
    SortBlockList(list, SortKey::kYThenX);
    EXPECT_EQ(Positions(list), (std::vector<std::pair<int32_t, int32_t>>{{10, 5}, {20, 5}, {30, 5}, {10, 7}}));
    SortBlockList(list, SortKey::kXThenY);
    EXPECT_EQ(Positions(list), (std::vector<std::pair<int32_t, int32_t>>{{10, 5}, {10, 7}, {20, 5}, {30, 5}}));
    BlockList empty;
    SortBlockList(empty, SortKey::kXThenY);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace tqx::analysis
