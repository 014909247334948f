/*
 * Pins the message table looked up through StringText: known ids give their exact text, with line
 * breaks, escaped quotes and leading or trailing blanks kept, and ids outside the table give
 * nullptr. StringOrEmpty gives an empty string for those same unknown ids. A sweep over every
 * named id checks that each one has real text.
 */
#include "base/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(StringTable, FindsTextsByIdAndNothingForUnknownIds) {
    EXPECT_STREQ(tqx::base::StringText(tqx::base::msg::kErrorCaption), "Veltrano Scanner ICC Profiler Error Message");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::msg::kSamplingOutside),
                 "Part of the sampling area lies outside of the image. Check your registration marks.");
    // Each id sits just outside a filled range: 1999 is below 2000, 2001 falls between 2000 and
    // 2002, and 5007 is past 5006.
    EXPECT_EQ(tqx::base::StringText(1999), nullptr);
    EXPECT_EQ(tqx::base::StringText(2001), nullptr);
    EXPECT_EQ(tqx::base::StringText(5007), nullptr);
    EXPECT_STREQ(tqx::base::StringOrEmpty(2001), "");
}

TEST(StringTable, KeepsLineBreaksQuotesAndBlanksExactly) {
    EXPECT_STREQ(tqx::base::StringText(tqx::base::msg::kFileExistsOverwrite),
                 "This filename %s already exists.\nWould you like to overwrite it?");
    // Its id stays; its words name what a user can do on this platform.
    EXPECT_STREQ(tqx::base::StringText(tqx::base::msg::kNotAuthorised),
                 "You may not create scanner ICC profiles in the folder %s.\nPlease make that folder writable for "
                 "your user, or name another one in the environment variable TQX_COLOR_DIR.");
    // The raw id is used here, and the backslash quotes must come back as plain quote characters.
    EXPECT_STREQ(tqx::base::StringText(4055), "Click \"Create Profile...\" button to create a scanner ICC profile.");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kPreviewing), "Previewing... ");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kResultIn), " in ");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kWarmUpWait), "Please wait... (%s sec remaining)");
}

TEST(StringTable, StepTextsFollowTheInstructionSteps) {
    // Step texts are reached as a base id plus an offset, so these cases fix which offset lands on
    // which step's text.
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kStepCaption + 4), "Profiling Procedure Step3: Create profile");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kStepText + 2),
                 "Align cursor with \"upper right\" registration mark.");
    EXPECT_STREQ(tqx::base::StringText(tqx::base::text::kInnerMarkText + 1),
                 "Align cursor with \"inner upper right\" registration mark.");
}

TEST(StringTable, HoldsEveryNamedId) {
    // Gaps are left out on purpose: 2001, 2008, 2010 and 5005 are not in the list and have no
    // entry to demand.
    std::vector<int> ids = {2000, 2044, 2045, 5001, 5002, 5003, 5004, 5006};
    for (int id = 2100; id <= 2112; ++id) ids.push_back(id);
    for (int id = 2002; id <= 2007; ++id) ids.push_back(id);
    for (int id = 2009; id <= 2022; ++id) {
        if (id != 2010) ids.push_back(id);
    }
    for (int id = 3001; id <= 3017; ++id) ids.push_back(id);
    for (int id = 4001; id <= 4005; ++id) ids.push_back(id);
    for (int id = 4051; id <= 4059; ++id) ids.push_back(id);
    for (int id : ids) {
        const char* text = tqx::base::StringText(id);
        ASSERT_NE(text, nullptr) << id;
        // A length over one rules out an empty or one-character text standing in for a message.
        EXPECT_GT(std::strlen(text), 1u) << id;
    }
}

}  // namespace
