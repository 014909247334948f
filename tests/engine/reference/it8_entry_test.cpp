/*
 * Tests the IT8 text helpers. NormaliseSampleName gives short patch names. ParseEntry returns
 * kParsed, kInvalid or kNeedMore, depending on whether the text forms a whole entry and whether
 * the block is the last one.
 */
#include "reference/it8_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/reference/reference_data.h"

namespace tqx::engine {
namespace {

using it8::Entry;
using it8::ParseEntry;
using it8::ParseResult;

// Dmin and Dmax become N0 and N23, and a GS prefix becomes N. Leading zeros go and digits are cut
// to three. A name without digits keeps its first letter followed by 0.
TEST(NormaliseSampleName, GivesTheShortFormOfAtMostFourCharacters) {
    EXPECT_EQ(NormaliseSampleName("Dmin"), "N0");
    EXPECT_EQ(NormaliseSampleName("Dmax"), "N23");
    EXPECT_EQ(NormaliseSampleName("GS5"), "N5");
    EXPECT_EQ(NormaliseSampleName("A01"), "A1");
    EXPECT_EQ(NormaliseSampleName("L22"), "L22");
    EXPECT_EQ(NormaliseSampleName("Dmaxi"), "D0");
    EXPECT_EQ(NormaliseSampleName("GS"), "G0");
    EXPECT_EQ(NormaliseSampleName("A123456"), "A123");
    EXPECT_EQ(NormaliseSampleName("GS99999999999999999999999"), "N999");
    EXPECT_EQ(NormaliseSampleName(std::string(5000, 'B')), "B0");
    EXPECT_EQ(NormaliseSampleName(""), "");
}

TEST(ParseEntry, AcceptsOnlyPlainDecimalsAndAsksForMoreAtACut) {
    Entry e;
    // A name followed by six numbers, separated by tabs, spaces and line ends, in the forms -3e1,
    // .25, +7 and 8.; the following A02 is left unread.
    ASSERT_EQ(ParseEntry("A01\t12.5  -3e1\r\n.25 +7 8. 9\nA02", 6, false, e), ParseResult::kParsed);
    EXPECT_EQ(e.name, "A01");
    EXPECT_FLOAT_EQ(e.values[1], -30.0f);
    EXPECT_FLOAT_EQ(e.values[2], 0.25f);
    EXPECT_FLOAT_EQ(e.values[3], 7.0f);
    // Each of these is refused in a last block: a line break before the fourth value, stray text,
    // a lone sign or dot, nan, an exponent out of range, a leading space, or too few values.
    for (const char* text : {"A01 1 2 3\nA02 1 2 3 4", "A01 1 2 3 x", "A01 1 2 3 - 4", "A01 1 2 3 .",
                             "A01 1 2 3 nan", "A01 1 2 3 1e999", " A01 1 2 3 4", "A01 1 2 "}) {
        EXPECT_EQ(ParseEntry(text, 4, true, e), ParseResult::kInvalid) << text;
    }
    // Without the last-block flag, an entry that reaches the end of the text may still go on, so
    // it needs more.
    EXPECT_EQ(ParseEntry("A01 1 2 3 4", 4, false, e), ParseResult::kNeedMore);
    EXPECT_EQ(ParseEntry("A01 1 2 3 4", 4, true, e), ParseResult::kParsed);
    EXPECT_EQ(ParseEntry("A01 1 2 ", 4, false, e), ParseResult::kNeedMore);
    EXPECT_EQ(ParseEntry("A0", 4, false, e), ParseResult::kNeedMore);
    // A block may end inside a number before any digit shows, or inside its exponent.
    for (const char* text : {"A01 1 2 3 -", "A01 1 2 3 +.", "A01 1 2 3 .", "A01 1 2 3 1.5e", "A01 1 2 3 1.5E-"}) {
        EXPECT_EQ(ParseEntry(text, 4, false, e), ParseResult::kNeedMore) << text;
        // In a last block, a number with a dangling exponent is taken as parsed, while a sign or
        // dot with no digit is invalid.
        EXPECT_EQ(ParseEntry(text, 4, true, e), text[10] == '1' ? ParseResult::kParsed : ParseResult::kInvalid)
            << text;
    }
    // A letter after the digits ends the number, so the entry is parsed.
    EXPECT_EQ(ParseEntry("A01 1 2 3 1.5x", 4, false, e), ParseResult::kParsed);
}

}  // namespace
}  // namespace tqx::engine
