/*
 * Checks that message texts are found by id, that ids outside the table give null or, through
 * StringOrEmpty, an empty string, and that two-line texts keep their line break.
 */
#include "shell/string_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringTable, FindsTextsByIdAndNothingForUnknownIds) {
    EXPECT_STREQ(tqx::StringText(tqx::msg::kErrorCaption), "Veltrano Scanner ICC Profiler Error Message");
    EXPECT_STREQ(tqx::StringText(tqx::msg::kSamplingOutside),
                 "Part of the sampling area lies outside of the image. Check your registration marks.");
    EXPECT_EQ(tqx::StringText(1999), nullptr);
    EXPECT_EQ(tqx::StringText(2001), nullptr);
    EXPECT_STREQ(tqx::StringOrEmpty(2001), "");
}

TEST(StringTable, KeepsLineBreaksOfTwoLineMessages) {
    const char* text = tqx::StringText(tqx::msg::kFileExistsOverwrite);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::strchr(text, '\n'), nullptr);
}

}  // namespace
