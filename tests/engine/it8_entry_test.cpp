/*
 * Checks the helpers that read IT8 reference text. NormaliseSampleName shortens a patch name to at
 * most four characters. ParseEntry reads one name and a given count of numbers from a buffer that
 * may end mid-entry, and reports whether it parsed the entry, found it invalid or needs more text.
 * NumberAfterFirst reads the integer that follows a name's first character. Each test calls one
 * function on literal strings, and no state passes between tests.
 */
#include "engine/it8_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/reference_data.h"

namespace tqx {
namespace {

using it8::Entry;
using it8::ParseEntry;
using it8::ParseResult;

// The grey ends Dmin and Dmax become N0 and N23, GSn becomes Nn, and a leading zero is dropped, so
// A01 and A1 both give A1. A name that only starts like one of these, such as Dmaxi or a bare GS,
// keeps its first letter and gets the number 0.
TEST(NormaliseSampleName, GivesTheShortForm) {
    EXPECT_EQ(NormaliseSampleName("Dmin"), "N0");
    EXPECT_EQ(NormaliseSampleName("Dmax"), "N23");
    EXPECT_EQ(NormaliseSampleName("GS5"), "N5");
    EXPECT_EQ(NormaliseSampleName("GS23"), "N23");
    EXPECT_EQ(NormaliseSampleName("A01"), "A1");
    EXPECT_EQ(NormaliseSampleName("A1"), "A1");
    EXPECT_EQ(NormaliseSampleName("L22"), "L22");
    EXPECT_EQ(NormaliseSampleName("Dmaxi"), "D0");
    EXPECT_EQ(NormaliseSampleName("GS"), "G0");
}

// Digits past the third are cut (A123456 gives A123), a long run of letters gives its first letter
// and 0, and an empty name stays empty.
TEST(NormaliseSampleName, NeverExceedsFourCharacters) {
    EXPECT_EQ(NormaliseSampleName("A123456"), "A123");
    EXPECT_EQ(NormaliseSampleName("GS99999999999999999999999"), "N999");
    EXPECT_EQ(NormaliseSampleName(std::string(5000, 'B')), "B0");
    EXPECT_EQ(NormaliseSampleName(""), "");
}

// Spaces, tabs and either line ending all separate numbers, and -3e1, .25, +7 and 8. are all
// accepted; the following entry A02 is left unread.
TEST(ParseEntry, ReadsANameAndItsNumbers) {
    Entry e;
    ASSERT_EQ(ParseEntry("A01\t12.5  -3e1\r\n.25 +7 8. 9\nA02", 6, false, e), ParseResult::kParsed);
    EXPECT_EQ(e.name, "A01");
    EXPECT_FLOAT_EQ(e.values[0], 12.5f);
    EXPECT_FLOAT_EQ(e.values[1], -30.0f);
    EXPECT_FLOAT_EQ(e.values[2], 0.25f);
    EXPECT_FLOAT_EQ(e.values[3], 7.0f);
    EXPECT_FLOAT_EQ(e.values[4], 8.0f);
    EXPECT_FLOAT_EQ(e.values[5], 9.0f);
}

// A line end before the fourth number, a word, a lone sign or dot, nan, an out-of-range 1e999 or a
// leading space each make the entry invalid.
TEST(ParseEntry, TooFewNumbersAreInvalid) {
    Entry e;
    EXPECT_EQ(ParseEntry("A01 1 2 3\nA02 1 2 3 4", 4, false, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A01 1 2 3 x", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A01 1 2 3 - 4", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A01 1 2 3 .", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A01 1 2 3 nan", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A01 1 2 3 1e999", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry(" A01 1 2 3 4", 4, true, e), ParseResult::kInvalid);
}

// A number that touches the end of the buffer could continue in the next chunk, so it needs more
// text unless the file ends there; a trailing space after the fourth number settles it.
TEST(ParseEntry, TextCutAtTheEndAsksForMoreUnlessTheFileEnds) {
    Entry e;
    EXPECT_EQ(ParseEntry("A01 1 2 3 4", 4, false, e), ParseResult::kNeedMore);
    EXPECT_EQ(ParseEntry("A01 1 2 3 4", 4, true, e), ParseResult::kParsed);
    EXPECT_EQ(ParseEntry("A01 1 2 ", 4, false, e), ParseResult::kNeedMore);
    EXPECT_EQ(ParseEntry("A01 1 2 ", 4, true, e), ParseResult::kInvalid);
    EXPECT_EQ(ParseEntry("A0", 4, false, e), ParseResult::kNeedMore);
    EXPECT_EQ(ParseEntry("A01 1 2 3 4 ", 4, false, e), ParseResult::kParsed);
}

// Reading stops at the first non-digit, so B7x3 gives 7 and GS21 gives 0. An overlong digit run
// gives a large value, not a failure.
TEST(NumberAfterFirst, ReadsLikeADecimalConversion) {
    EXPECT_EQ(it8::NumberAfterFirst("A01"), 1);
    EXPECT_EQ(it8::NumberAfterFirst("H20"), 20);
    EXPECT_EQ(it8::NumberAfterFirst("B7x3"), 7);
    EXPECT_EQ(it8::NumberAfterFirst("GS21"), 0);
    EXPECT_EQ(it8::NumberAfterFirst("A-4"), -4);
    EXPECT_GT(it8::NumberAfterFirst("A99999999999999999999999999"), 1000000);
}

}  // namespace
}  // namespace tqx
