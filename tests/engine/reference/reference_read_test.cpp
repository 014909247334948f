/*
 * Tests ReadReferenceData, which stores each entry's X, Y, Z, L*, a* and b* into a
 * PatchReferenceArray in file order. The Read helper sizes the array to the entry count unless a
 * capacity is given, and drops the result, so tests judge by StoredRecords and storedDoubles.
 * Cases cover both Kodak flags and naming styles, and counts and capacities that limit storing.
 * Others place keywords, entries and signs across 256-byte search blocks or 512-byte reads. A
 * final test reorders the data format and checks that both the full read and the pre-parse take
 * values by field name.
 */
#include <gtest/gtest.h>

#include "engine/reference/reference_data.h"
#include "reference_test_files.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

using testing::EntryValue;
using testing::MakeTargetText;
using testing::TargetText;
using testing::TempFile;

TargetText WithNames(std::vector<std::string> names) {
    TargetText t;
    t.names = std::move(names);
    return t;
}

// A negative capacity means the array holds exactly n records.
PatchReferenceArray Read(const std::string& text, int n, bool kodak, int capacity = -1) {
    TempFile file(text);
    PatchReferenceArray reference(capacity < 0 ? n : capacity);
    (void)ReadReferenceData(file.path(), n, kodak, reference);
    return reference;
}

// Compares all six stored values of record r with those the generated file wrote for entry i.
void ExpectEntry(const PatchReference& r, int i) {
    EXPECT_FLOAT_EQ(r.X, EntryValue(i, 0)) << i;
    EXPECT_FLOAT_EQ(r.Y, EntryValue(i, 1)) << i;
    EXPECT_FLOAT_EQ(r.Z, EntryValue(i, 2)) << i;
    EXPECT_FLOAT_EQ(r.L, EntryValue(i, 3)) << i;
    EXPECT_FLOAT_EQ(r.a, EntryValue(i, 4)) << i;
    EXPECT_FLOAT_EQ(r.b, EntryValue(i, 5)) << i;
}

TEST(ReadReferenceData, FullTargetStoresEveryEntryInFileOrder) {
    for (bool kodak : {false, true}) {
        const PatchReferenceArray r = Read(MakeTargetText(WithNames(testing::FullTargetNames())), 288, kodak);
        ASSERT_EQ(r.StoredRecords(), 288);
        // Six doubles are counted for each stored record.
        EXPECT_EQ(r.storedDoubles, 288 * 6);
        for (int i = 0; i < 288; ++i) ExpectEntry(r.records[i], i);
    }
}

TEST(ReadReferenceData, KodakTargetAndPlainNamesReadTheSame) {
    const PatchReferenceArray kodak = Read(MakeTargetText(WithNames(testing::KodakTargetNames())), 264, true);
    ASSERT_EQ(kodak.StoredRecords(), 264);
    for (int i = 0; i < 264; ++i) ExpectEntry(kodak.records[i], i);
    const PatchReferenceArray plain =
        Read(MakeTargetText(WithNames(testing::FullTargetNames("%c%d"))), 288, false);
    ASSERT_EQ(plain.StoredRecords(), 288);
    for (int i = 0; i < 288; ++i) ExpectEntry(plain.records[i], i);
}

TEST(ReadReferenceData, ShortRowColumnsOfAStandardLayoutDoNotUseUpReads) {
    // 252 entries under the 19-column layout, but with A20-A22 in the file:
    // they are stored and the remaining reads still reach the gray scale.
    auto names = testing::GridNames("%c%02d", false, false);
    // Inserted after A19, the three extra columns make 12 x 19 + 3 + 24 = 255 entries.
    names.insert(names.begin() + 19, {"A20", "A21", "A22"});
    for (auto& g : testing::GrayNames(false)) names.push_back(g);
    const PatchReferenceArray r = Read(MakeTargetText(WithNames(names)), 255, false);
    ASSERT_EQ(r.StoredRecords(), 255);
    // Record 254 holding entry 254 shows the extra entries shifted nothing after them.
    ExpectEntry(r.records[254], 254);
}

TEST(ReadReferenceData, NeverStoresMoreThanTheCountOrTheArray) {
    const std::string text = MakeTargetText(WithNames(testing::FullTargetNames()));
    // The smaller of n and the array's capacity bounds storing: 10 records for capacity 10, 100
    // for n = 100, none for n = 0.
    EXPECT_EQ(Read(text, 288, false, 10).StoredRecords(), 10);
    EXPECT_EQ(Read(text, 100, false, 288).StoredRecords(), 100);
    EXPECT_EQ(Read(text, 0, false, 288).StoredRecords(), 0);
}

TEST(ReadReferenceData, KeywordSplitAcrossSearchBlocksIsFound) {
    TargetText t = WithNames(testing::KodakTargetNames());
    for (size_t offset : {1, 8, 16}) {
        // The padding is cleared first so the keyword's position is measured without the previous
        // offset's blanks.
        t.headerPadding.clear();
        const size_t at = MakeTargetText(t).find("BEGIN_DATA_FORMAT");
        // The same padding rule as in the pre-parse test, but for 256-byte blocks: the keyword
        // ends up offset bytes before a boundary.
        t.headerPadding = std::string((256 - offset - at % 256 + 256) % 256, ' ');
        const std::string text = MakeTargetText(t);
        ASSERT_EQ(text.find("BEGIN_DATA_FORMAT") % 256, 256 - offset);
        EXPECT_EQ(Read(text, 264, true).StoredRecords(), 264) << offset;
    }
}

TEST(ReadReferenceData, EntryAcrossAReadBlockIsReadWhole) {
    std::string text = MakeTargetText(WithNames(testing::KodakTargetNames()));
    // Blanks after A05's numbers push A06 to the end of the block read after A05's name.
    const size_t next = text.find("A06\t");
    const size_t afterName = text.find("A05\t") + 3;
    // A06 moves to 500 bytes after the end of A05's name, leaving only 12 bytes of its line in the
    // 512-byte read that starts there.
    text.insert(next, std::string(afterName + 500 - next, ' '));
    const PatchReferenceArray r = Read(text, 264, true);
    ASSERT_EQ(r.StoredRecords(), 264);
    ExpectEntry(r.records[5], 5);
}

TEST(ReadReferenceData, BlockEndingAfterTheSignOfANumberReadsTheEntryWhole) {
    std::string text = MakeTargetText(WithNames(testing::KodakTargetNames()));
    // The read after A05's name takes 512 bytes; blanks put the minus sign of
    // A06's a* at the last of them.
    const size_t blockStart = text.find("A05\t") + 3;
    const size_t next = text.find("A06\t");
    // Distance from the start of A06's line to its first minus sign, the sign of its a*.
    const size_t sign = text.find('-', next) - next;
    // The blanks before A06 put that sign at byte 511 of the read, so the number's digits start
    // the next read.
    text.insert(next, std::string(blockStart + 511 - next - sign, ' '));
    ASSERT_EQ(text[blockStart + 511], '-');
    const PatchReferenceArray r = Read(text, 264, true);
    ASSERT_EQ(r.StoredRecords(), 264);
    ExpectEntry(r.records[5], 5);
}

TEST(ReadReferenceData, DefectiveFilesStoreNothingOrStopAtTheDefect) {
    PatchReferenceArray none(288);
    // A nonzero count before the call shows that a failed open resets storedDoubles to 0.
    none.storedDoubles = 12;
    EXPECT_EQ(ReadReferenceData("/nonexistent/target.Q60", 288, false, none).Failure().id,
              base::msg::kReferenceNotReadInFull);
    EXPECT_EQ(none.storedDoubles, 0);
    std::string text = MakeTargetText(WithNames(testing::KodakTargetNames()));
    std::string noFormat = text;
    noFormat.replace(noFormat.find("BEGIN_DATA_FORMAT"), 5, "BEGIX");
    EXPECT_EQ(Read(noFormat, 264, true).StoredRecords(), 0);
    // An entry with five numbers stores nothing of itself or what follows.
    std::string broken = text;
    const size_t at = broken.find("B03\t");
    // The replaced span stops at the newline, so the line keeps its CR LF end while its fields
    // become five numbers.
    broken.replace(at, broken.find('\n', at) - at, "B03\t1\t2\t3\t4\t5\r");
    // Before B03 come A01-A19 and B01-B02, so 21 records are stored and nothing from B03 on.
    EXPECT_EQ(Read(broken, 264, true).StoredRecords(), 21);
    // Cut just before C01, the file holds rows A and B of 19 entries each: 38 records.
    EXPECT_EQ(Read(text.substr(0, text.find("C01\t")), 264, true).StoredRecords(), 38);
}

}  // namespace
}  // namespace tqx::engine

namespace tqx::engine {
namespace {

// The same target with its fields listed L*, a*, b*, X, Y, Z: every value is
// read by its field's name, by the pre-parse and by the full read alike, also
// when the format runs past a read block.
TEST(ReadReferenceData, FieldsInAnotherOrderAreTakenByName) {
    TargetText usual = WithNames(testing::FullTargetNames());
    const std::string format = "SAMPLE_ID\tXYZ_X\tXYZ_Y\tXYZ_Z\tLAB_L\tLAB_A\tLAB_B";
    // With no blanks the format stays inside one block; 600 blanks push its field names past a
    // 512-byte read.
    for (size_t blanks : {size_t{0}, size_t{600}}) {
        std::string text = MakeTargetText(usual);
        text.replace(text.find(format), format.size(),
                     "SAMPLE_ID" + std::string(blanks, ' ') + "\tLAB_L\tLAB_A\tLAB_B\tXYZ_X\tXYZ_Y\tXYZ_Z");
        for (int i = 0; i < 288; ++i) {
            // Each usual line is rebuilt with its six values in L*, a*, b*, X, Y, Z order,
            // matching the new format, in the same three-decimal form.
            const std::string line = testing::EntryLine(usual.names[i], i, 6);
            std::string moved = usual.names[i];
            for (int k : {3, 4, 5, 0, 1, 2}) {
                char number[32];
                std::snprintf(number, sizeof number, "\t%.3f", EntryValue(i, k));
                moved += number;
            }
            text.replace(text.find(line), line.size(), moved + "\r\n");
        }
        // Records must still come out as X, Y, Z, L*, a*, b* of each entry.
        const PatchReferenceArray r = Read(text, 288, false);
        ASSERT_EQ(r.StoredRecords(), 288) << blanks;
        for (int i = 0; i < 288; ++i) ExpectEntry(r.records[i], i);

        TempFile file(text);
        NeutralTable neutrals{}, usualNeutrals{};
        MeasurementTable measurements{}, usualMeasurements{};
        ASSERT_EQ(PreparseTargetData(file.path(), 16, neutrals, measurements).ValueOr(0), 288);
        TempFile usualFile(MakeTargetText(usual));
        ASSERT_EQ(PreparseTargetData(usualFile.path(), 16, usualNeutrals, usualMeasurements).ValueOr(0), 288);
        // The pre-parse of the reordered file must fill the same tables as the usual file.
        for (size_t m = 0; m < measurements.size(); ++m) {
            EXPECT_EQ(measurements[m].X, usualMeasurements[m].X) << m;
            EXPECT_EQ(measurements[m].Z, usualMeasurements[m].Z) << m;
        }
        EXPECT_EQ(neutrals[3].Y, usualNeutrals[3].Y);
    }
}

}  // namespace
}  // namespace tqx::engine
