/*
 * Checks PatchLayout, which picks the target grid from the patch count and a maker flag, and the
 * free function OutsideMeasurementRows. In these tests rows run 1 to 12 and columns 1 to 22. Row
 * 0, row 13, column 0 and column 23 lie outside every layout.
 */
#include "engine/patch_tables.h"

#include <gtest/gtest.h>

namespace tqx {
namespace {

// 288 patches give a grid of 264 whatever the flag, and 264 patches give 240 with the flag and 228
// without. A count of 0 falls back to 252 patches.
TEST(PatchLayout, CountAndMakerChooseTheGrid) {
    EXPECT_EQ(PatchLayout::For(288, false).GridCount(), 264);
    EXPECT_EQ(PatchLayout::For(288, true).GridCount(), 264);
    EXPECT_EQ(PatchLayout::For(264, true).GridCount(), 240);
    EXPECT_EQ(PatchLayout::For(264, false).GridCount(), 228);
    EXPECT_EQ(PatchLayout::For(252, true).GridCount(), 228);
    EXPECT_EQ(PatchLayout::For(0, false).PatchCount(), 252);
    EXPECT_EQ(PatchLayout::For(264, true).PatchCount(), 264);
}

// With the flag set, rows 1 to 8 stop at column 19 while rows 9 to 12 run on to column 22.
TEST(PatchLayout, KodakGridLacksTheLastColumnsOfTheUpperRows) {
    const PatchLayout kodak = PatchLayout::For(264, true);
    EXPECT_TRUE(kodak.Contains(8, 19));
    EXPECT_FALSE(kodak.Contains(8, 20));
    EXPECT_TRUE(kodak.Contains(9, 20));
    EXPECT_TRUE(kodak.Contains(12, 22));
    const PatchLayout standard = PatchLayout::For(252, false);
    EXPECT_FALSE(standard.Contains(12, 20));
    for (const PatchLayout& layout : {kodak, standard, PatchLayout::For(288, false)}) {
        EXPECT_FALSE(layout.Contains(0, 1));
        EXPECT_FALSE(layout.Contains(13, 1));
        EXPECT_FALSE(layout.Contains(1, 23));
        EXPECT_FALSE(layout.Contains(1, 0));
    }
}

// Index 18 is the last patch of row 1 (19 columns) and 19 starts row 2. Eight rows of 19 fill
// indices 0 to 151, so 152 opens row 9, and 152 + 4 × 22 − 1 = 239 ends at row 12, column 22.
TEST(PatchLayout, PositionsRunRowByRowLeftToRight) {
    const auto positions = PatchLayout::For(264, true).GridPositions();
    ASSERT_EQ(positions.size(), 240u);
    EXPECT_EQ(positions[18].row, 1);
    EXPECT_EQ(positions[18].column, 19);
    EXPECT_EQ(positions[19].row, 2);
    EXPECT_EQ(positions[19].column, 1);
    EXPECT_EQ(positions[152].row, 9);
    EXPECT_EQ(positions[152].column, 1);
    EXPECT_EQ(positions[239].row, 12);
    EXPECT_EQ(positions[239].column, 22);
}

// Columns 20 to 22 of rows 1 to 8 are outside; column 19, and any column from row 9 on, are not.
TEST(OutsideMeasurementRows, OnlyTheLastColumnsOfRowsAToH) {
    EXPECT_TRUE(OutsideMeasurementRows(1, 20));
    EXPECT_TRUE(OutsideMeasurementRows(8, 22));
    EXPECT_FALSE(OutsideMeasurementRows(8, 19));
    EXPECT_FALSE(OutsideMeasurementRows(9, 20));
}

}  // namespace
}  // namespace tqx
