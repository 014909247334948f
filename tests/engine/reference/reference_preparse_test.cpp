/*
 * Tests how PreparseTargetData fills the fixed NeutralTable and MeasurementTable from a target
 * file, and what count it returns. Target texts come from MakeTargetText with the full 288-entry
 * or the Kodak 264-entry name list. Single lines are swapped or shifted to reach edge cases:
 * short-row columns, neutral scaling and clamping, out-of-range names and broken entries. Others
 * place keywords, numbers and END_DATA across 512-byte blocks. A refused file shows up as a count
 * of 0 through ValueOr(0).
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/reference/reference_data.h"
#include "reference_test_files.h"

namespace tqx::engine {
namespace {

using testing::EntryValue;
using testing::MakeTargetText;
using testing::TargetText;
using testing::TempFile;

// n stays -1 until Preparse stores the returned count, which a failed call turns into 0.
struct Preparsed {
    int n = -1;
    NeutralTable neutrals{};
    MeasurementTable measurements{};
};

// Writes text to a temporary file and pre-parses it at the given bit depth; a failure becomes a
// count of 0.
Preparsed Preparse(const std::string& text, int bits = 16) {
    TempFile file(text);
    Preparsed result;
    result.n = PreparseTargetData(file.path(), bits, result.neutrals, result.measurements).ValueOr(0);
    return result;
}

TargetText WithNames(std::vector<std::string> names) {
    TargetText t;
    t.names = std::move(names);
    return t;
}

TEST(PreparseTargetData, FullTargetLeavesShortRowColumnsOutOfTheMeasurements) {
    const Preparsed p = Preparse(MakeTargetText(WithNames(testing::FullTargetNames())));
    // The 288 entries are 12 rows of 22 columns plus 24 neutrals; the table keeps 19 columns for
    // rows A-H, giving 8 x 19 + 4 x 22 = 240 grid rows.
    ASSERT_EQ(p.n, 288);
    // Row 19 is B01 (entry 22): A20-A22 are not in the table.
    EXPECT_FLOAT_EQ(p.measurements[18].X, EntryValue(18, 0));
    EXPECT_FLOAT_EQ(p.measurements[19].X, EntryValue(22, 0));
    // Rows I-L keep all 22 columns: I01 is entry 8 x 22 = 176, row 8 x 19 = 152.
    EXPECT_FLOAT_EQ(p.measurements[152].Y, EntryValue(176, 1));
    EXPECT_FLOAT_EQ(p.measurements[172].Z, EntryValue(196, 2));  // I21
    // 240 grid rows, then the 24 neutrals: 264 rows in all.
    EXPECT_FLOAT_EQ(p.measurements[263].X, EntryValue(287, 0));
    // Row 264 lies past the last filled row and keeps its zero.
    EXPECT_EQ(p.measurements[264].X, 0.0);
}

TEST(PreparseTargetData, KodakTargetFillsOneRowPerEntry) {
    const Preparsed p = Preparse(MakeTargetText(WithNames(testing::KodakTargetNames())));
    ASSERT_EQ(p.n, 264);
    // In the Kodak names rows A-H already have 19 columns, so table row i is entry i throughout.
    for (int i : {0, 151, 152, 239, 240, 263}) EXPECT_FLOAT_EQ(p.measurements[i].X, EntryValue(i, 0)) << i;
}

TEST(PreparseTargetData, GrayNamesFillTheirNeutralRecords) {
    const Preparsed p = Preparse(MakeTargetText(WithNames(testing::KodakTargetNames())), 8);
    ASSERT_EQ(p.n, 264);
    // At 8 bits every neutral record is marked present; index 0 is Dmin, index k is GSk and index
    // 23 is Dmax.
    for (int k = 0; k < kNeutralCount; ++k) EXPECT_TRUE(IsPresentNeutral(p.neutrals[k])) << k;
    // Dmin is entry 240, GS5 entry 245, Dmax entry 263; X = 1 + i / 10.
    auto code = [](int entry, double white) {
        // Expected code: X in hundredths, truncated, times 255 over the white point's X of 9642
        // hundredths; for Dmin X is 25.0, so 2500 x 255 / 9642 = 66. The 1e-6 keeps a product such
        // as 2499.9999 from truncating to 2499.
        return static_cast<uint16_t>(static_cast<uint32_t>(EntryValue(entry, 0) * 100 + 1e-6) * 255 / white);
    };
    EXPECT_EQ(p.neutrals[0].X, code(240, 9642));
    EXPECT_EQ(p.neutrals[5].X, code(245, 9642));
    EXPECT_EQ(p.neutrals[23].X, code(263, 9642));
    // Only X, Y and Z are filled here; R and the reserved word stay zero.
    EXPECT_EQ(p.neutrals[5].R, 0);
    EXPECT_EQ(p.neutrals[5].reserved0, 0);
}

// The full target with the lines of some entries replaced.
std::string ReplaceLines(std::vector<std::pair<std::string, std::string>> lines) {
    std::string text = MakeTargetText(WithNames(testing::FullTargetNames()));
    for (const auto& [name, line] : lines) {
        // Searching for the name between a line break and a tab hits that entry's own line, not a
        // longer name it prefixes; the replaced span runs through the line's closing newline.
        const size_t at = text.find("\n" + name + "\t") + 1;
        text.replace(at, text.find('\n', at) + 1 - at, line);
    }
    return text;
}

TEST(PreparseTargetData, WhitePointNeutralMapsToFullScaleAndBrighterOnesClamp) {
    // A neutral brighter than the white point would wrap in its 16-bit word.
    const auto lines = ReplaceLines({{"GS2", "GS2\t96.42\t100.00\t82.51\t100\t0\t0\r\n"},
                                     {"GS1", "GS1\t140.0\t150.0\t120.0\t100\t0\t0\r\n"}});
    // GS2 equals the white point and maps exactly to full scale; GS1 exceeds it in every channel
    // and is clamped to the top code instead of wrapping.
    Preparsed p = Preparse(lines, 16);
    ASSERT_EQ(p.n, 288);
    EXPECT_EQ(p.neutrals[2].X, 65535);
    EXPECT_EQ(p.neutrals[2].Y, 65535);
    EXPECT_EQ(p.neutrals[2].Z, 65535);
    EXPECT_EQ(p.neutrals[1].X, 65535);
    EXPECT_EQ(p.neutrals[1].Z, 65535);
    // At 8 bits the same two neutrals top out at 255.
    p = Preparse(lines, 8);
    EXPECT_EQ(p.neutrals[2].Y, 255);
    EXPECT_EQ(p.neutrals[1].Y, 255);
}

TEST(PreparseTargetData, OutOfRangeNeutralsAndEntriesBeyondTheLastAreNotStored) {
    // GS24 lies one past the last neutral index and GS-1 below the first, so records 3 and 4,
    // whose lines they replace, stay absent.
    std::string text = ReplaceLines({{"GS3", "GS24\t50\t50\t50\t1\t0\t0\r\n"}, {"GS4", "GS-1\t50\t50\t50\t1\t0\t0\r\n"}});
    // Two extra entries before END_DATA make 290 lines; the count stops at kMaxPatches and the
    // last table row still holds Dmax.
    text.insert(text.rfind("END_DATA"), "L23\t1\t1\t1\t1\t1\t1\r\nL24\t1\t1\t1\t1\t1\t1\r\n");
    const Preparsed p = Preparse(text);
    EXPECT_EQ(p.n, kMaxPatches);
    for (int k = 0; k < kNeutralCount; ++k) EXPECT_EQ(IsPresentNeutral(p.neutrals[k]), k != 3 && k != 4) << k;
    EXPECT_FLOAT_EQ(p.measurements[263].X, EntryValue(287, 0));
}

TEST(PreparseTargetData, EntryWithThreeNumbersEndsWithNoEntriesAndClearedNeutrals) {
    TargetText t = WithNames(testing::KodakTargetNames());
    std::string text = MakeTargetText(t);
    const size_t at = text.find("B07\t");
    // B06 carries three numbers where each entry has six.
    text.insert(at, "B06\t1.0\t2.0\t3.0\r\n");
    const Preparsed p = Preparse(text);
    // One broken entry refuses the whole file: the count is 0 and every neutral is cleared, not
    // only those after it.
    EXPECT_EQ(p.n, 0);
    for (const NeutralPatch& n : p.neutrals) EXPECT_FALSE(IsPresentNeutral(n));

    // The rows read before the broken entry do not stay behind in the table.
    TempFile file(text);
    MeasurementTable measurements{};
    // Preset values show what the table holds after the refused call.
    measurements[0] = {1, 2, 3, 4, 5, 6};
    NeutralTable neutrals{};
    EXPECT_EQ(PreparseTargetData(file.path(), 16, neutrals, measurements).ValueOr(0), 0);
    // X = 4 is the initializer's value, not A01's, and row 1 is still zero.
    EXPECT_EQ(measurements[0].X, 4);
    EXPECT_EQ(measurements[1].X, 0);
}

TEST(PreparseTargetData, StepsOfAnEarlierFileDoNotCarryOver) {
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    TempFile full(MakeTargetText(WithNames(testing::FullTargetNames())));
    ASSERT_EQ(PreparseTargetData(full.path(), 16, neutrals, measurements).ValueOr(0), 288);
    auto names = testing::FullTargetNames();
    // Gray names start at index 264 in the full list, so this drops GS5 and leaves 287 entries.
    names.erase(names.begin() + 264 + 5);  // no GS5
    TempFile without(MakeTargetText(WithNames(names)));
    ASSERT_EQ(PreparseTargetData(without.path(), 16, neutrals, measurements).ValueOr(0), 287);
    // The second call clears what the first one set: GS5 is absent while GS6 is present again.
    EXPECT_FALSE(IsPresentNeutral(neutrals[5]));
    EXPECT_TRUE(IsPresentNeutral(neutrals[6]));
}

TEST(PreparseTargetData, DefectiveFilesGiveNoEntries) {
    const std::string good = MakeTargetText(WithNames(testing::KodakTargetNames()));
    EXPECT_EQ(Preparse(good).n, 264);
    std::string noDescriptor = good;
    // Each defect renames one required keyword (DESCRIPTOR, PROD_DATE, BEGIN_DATA_FORMAT) while
    // keeping the text's length.
    noDescriptor.replace(noDescriptor.find("DESCRIPTOR"), 10, "DESCRIPTER");
    EXPECT_EQ(Preparse(noDescriptor).n, 0);
    std::string noDate = good;
    noDate.replace(noDate.find("PROD_DATE"), 9, "PROD-DATE");
    EXPECT_EQ(Preparse(noDate).n, 0);
    std::string noFormat = good;
    noFormat.replace(noFormat.find("BEGIN_DATA_FORMAT"), 5, "BEGIX");
    EXPECT_EQ(Preparse(noFormat).n, 0);
    EXPECT_EQ(Preparse(good.substr(0, 511)).n, 0);                     // shorter than a block
    EXPECT_EQ(Preparse(good.substr(0, good.find("END_DATA\r\n", good.find("Dmax")))).n, 0);  // cut short
    // Half the file ends inside the data.
    EXPECT_EQ(Preparse(good.substr(0, good.size() / 2)).n, 0);
    Preparsed none;
    // A file that cannot be opened also gives 0 through ValueOr.
    none.n = PreparseTargetData("/nonexistent/target.Q60", 16, none.neutrals, none.measurements).ValueOr(0);
    EXPECT_EQ(none.n, 0);
}

// Pads the header so that marker starts offset bytes before a 512-byte boundary.
std::string StraddleBlock(TargetText t, const std::string& marker, size_t offset) {
    const size_t at = MakeTargetText(t).find(marker);
    // Blanks that move marker from at to offset bytes before a boundary: with at = 700 and offset
    // 5, at % 512 = 188 and (512 - 5 - 188 + 512) % 512 = 319 blanks put it at 1019 = 1024 - 5.
    // The added 512 keeps the unsigned difference from wrapping.
    t.headerPadding = std::string((512 - offset - at % 512 + 512) % 512, ' ');
    return MakeTargetText(t);
}

TEST(PreparseTargetData, KeywordsSplitAcrossBlocksAreFound) {
    TargetText t = WithNames(testing::KodakTargetNames());
    for (size_t offset : {1, 5, 9, 16}) {
        const std::string text = StraddleBlock(t, "BEGIN_DATA_FORMAT", offset);
        // BEGIN_DATA_FORMAT has 17 characters, so each offset from 1 to 16 leaves that many of
        // them in the first block and the rest in the next.
        ASSERT_EQ(text.find("BEGIN_DATA_FORMAT") % 512, 512 - offset);
        EXPECT_EQ(Preparse(text).n, 264) << offset;
    }
}

TEST(PreparseTargetData, EndDataSplitAcrossBlocksEndsTheData) {
    TargetText t = WithNames(testing::KodakTargetNames());
    std::string text = MakeTargetText(t);
    const size_t end = text.rfind("END_DATA");
    for (size_t offset : {2, 4, 7}) {
        std::string shifted = text;
        // The next 512-byte boundary past END_DATA, less offset; blanks inserted before END_DATA
        // move it there, leaving its first offset bytes in one block.
        const size_t target = ((end / 512) + 1) * 512 - offset;
        shifted.insert(end, std::string(target - end, ' '));
        ASSERT_EQ(shifted.rfind("END_DATA") % 512, 512 - offset);
        // All entries are still counted, so the split END_DATA is still taken as the end of the
        // data.
        EXPECT_EQ(Preparse(shifted).n, 264) << offset;
    }
}

TEST(PreparseTargetData, NumberSplitAcrossBlocksIsReadWhole) {
    TargetText t = WithNames(testing::KodakTargetNames());
    std::string text = MakeTargetText(t);
    // Put the digits of B01's X across a block boundary.
    const size_t entry = text.find("B01\t");
    // B01's X begins right after its name and tab.
    const size_t number = entry + 4;
    // Two bytes before the next boundary, so the number's first two characters fall in one block
    // and the rest in the next.
    const size_t target = ((number / 512) + 1) * 512 - 2;
    text.insert(entry, std::string(target - number, ' '));
    ASSERT_EQ(text.find("B01\t") + 4, target);
    const Preparsed p = Preparse(text);
    ASSERT_EQ(p.n, 264);
    // In the Kodak layout B01 is entry 19, and its X must come out as one whole number.
    EXPECT_FLOAT_EQ(p.measurements[19].X, EntryValue(19, 0));
}

TEST(PreparseTargetData, LongSampleNamesStayInBounds) {
    auto names = testing::KodakTargetNames();
    names[3] = "A04" + std::string(300, 'x');
    // A GS name with 40 digits stands where A08 was; the count must stay 264.
    names[7] = "GS" + std::string(40, '9');
    const Preparsed p = Preparse(MakeTargetText(WithNames(names)));
    EXPECT_EQ(p.n, 264);
    names[3] = "A04" + std::string(3000, 'x');  // longer than a block: not an entry
    EXPECT_EQ(Preparse(MakeTargetText(WithNames(names))).n, 0);
}

}  // namespace
}  // namespace tqx::engine
