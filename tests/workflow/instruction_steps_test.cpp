// The instruction steps with the inner-mark rule, and the result message.
#include "workflow/instruction_steps.h"

#include <gtest/gtest.h>

#include "base/string_table.h"
#include "workflow/result_message.h"

namespace tqx::workflow {
namespace {

// StepTexts gives the caption and text ids for instruction steps 1 to 5, and nothing for 0 or 6;
// with inner marks on, step 4's text changes from 4054 to 4058. UsesInnerMarks needs film and
// "Q60E3", in any letter case, within the name's first 63 bytes. ResultMessage splits the profile
// path into its file name and folder.
TEST(InstructionSteps, InnerMarksChangeOnlyTheThreeMarkSteps) {
    EXPECT_FALSE(StepTexts(0, false));
    EXPECT_FALSE(StepTexts(6, true));
    EXPECT_EQ(StepTexts(1, true)->textId, 4051);
    EXPECT_EQ(StepTexts(2, true)->textId, 4056);
    EXPECT_EQ(StepTexts(4, true)->textId, 4058);
    EXPECT_EQ(StepTexts(4, false)->textId, 4054);
    EXPECT_EQ(StepTexts(5, true)->textId, 4055);
    EXPECT_STREQ(base::StringText(StepTexts(3, false)->captionId), "Profiling Procedure Step2: Align target image");
}

TEST(InstructionSteps, InnerMarksNeedFilmAndAQ60E3NameInTheFirst63Bytes) {
    EXPECT_TRUE(UsesInnerMarks(true, "Kodak Q-60e3 (2003)"));
    EXPECT_TRUE(UsesInnerMarks(true, "Select Target Data File... (q60E3.Q60)"));
    EXPECT_FALSE(UsesInnerMarks(false, "Kodak Q60E3"));
    EXPECT_FALSE(UsesInnerMarks(true, "Kodak Q60R1"));
    EXPECT_FALSE(UsesInnerMarks(true, "Select Target Data File... (custom.Q60)"));
    EXPECT_TRUE(UsesInnerMarks(true, std::string(58, ' ') + "Q60E3"));
    // 58 blanks plus the five letters end at byte 63 and still count; one more blank pushes the
    // name past the limit.
    EXPECT_FALSE(UsesInnerMarks(true, std::string(59, ' ') + "Q60E3"));
}

TEST(ResultMessage, NamesTheFileAndItsFolderAndWhetherItIsNew) {
    EXPECT_EQ(ResultMessage("/home/me/icc/Flatbed.icm", true),
              "Scanner ICC Profile - Flatbed.icm in /home/me/icc was created.");
    EXPECT_EQ(ResultMessage("/home/me/icc/Flatbed.icm", false),
              "Scanner ICC Profile - Flatbed.icm in /home/me/icc was updated.");
    // A bare file name has an empty folder, which leaves two blanks around it in the message.
    EXPECT_EQ(ResultMessage("Flatbed.icm", true), "Scanner ICC Profile - Flatbed.icm in  was created.");
}

}  // namespace
}  // namespace tqx::workflow
