/*
 * Checks that ParseIntegerList takes exactly the asked count of comma-separated integers within
 * plus or minus a million, with an optional sign. On any refusal it must leave the output vector
 * as it was.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tqx::cli {
namespace {

TEST(CliOptions, IntegerListTakesExactlyTheCountOfBoundedIntegers) {
    std::vector<int> values;
    ASSERT_TRUE(ParseIntegerList("106,-140,+1382,0,1000000,-1000000", 6, values));
    EXPECT_EQ(values, (std::vector<int>{106, -140, 1382, 0, 1000000, -1000000}));
    // The refused lists are: empty, too few, a trailing comma, too many, an empty field, a value
    // out of bounds, a trailing letter, and a number beyond int.
    for (const char* refused : {"", "1,2,3,4,5", "1,2,3,4,5,6,", "1,2,3,4,5,6,7", "1,2,,4,5,6", "1,2,3,4,5,1000001",
                                "1,2,3,4,5,6x", "1,2,3,4,5,99999999999999999999"}) {
        std::vector<int> kept = {7, 8};
        EXPECT_FALSE(ParseIntegerList(refused, 6, kept)) << refused;
        EXPECT_EQ(kept, (std::vector<int>{7, 8})) << "a refused list changes nothing: " << refused;
    }
}

}  // namespace
}  // namespace tqx::cli
