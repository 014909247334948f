// Drop-down button captions: shortened with "..." and a tooltip when too
// wide, and the first menu item padded to the button's width.
#include "workflow/menu_button_caption.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

// Seven pixels a byte: UTF-8 letters of two bytes count twice.
int32_t Width(const std::string& s) { return static_cast<int32_t>(s.size()) * 7; }

TEST(MenuButtonCaption, AFittingCaptionStandsAloneWithoutTooltip) {
    ButtonCaption c = FitCaption("Flatbed", 49, Width);
    EXPECT_EQ(c.text, "Flatbed");
    EXPECT_TRUE(c.tooltip.empty());
}

TEST(MenuButtonCaption, ALongCaptionLosesCharactersUntilTheEllipsisFits) {
    ButtonCaption c = FitCaption("Veltrano Flatbed 9000", 70, Width);  // 10 bytes fit
    EXPECT_EQ(c.text, "Veltran...");
    EXPECT_EQ(c.tooltip, "Veltrano Flatbed 9000");
    EXPECT_EQ(FitCaption("Flatbed", 10, Width).text, "...");
    // A two-byte letter is dropped whole.
    EXPECT_EQ(FitCaption("ab\xC3\xA9" "cdef", 42, Width).text, "ab...");
}

TEST(MenuButtonCaption, TheFirstItemIsPaddedToTheButtonWidth) {
    EXPECT_EQ(PadFirstItem("Flatbed", 70, Width), "Flatbed   ");
    EXPECT_EQ(PadFirstItem("Flatbed", 20, Width), "Flatbed");
    // A font whose blanks have no width ends the padding instead of looping.
    auto noBlanks = [](const std::string& s) { return static_cast<int32_t>(s.find_last_not_of(' ') + 1) * 7; };
    EXPECT_EQ(PadFirstItem("Flatbed", 200, noBlanks), "Flatbed ");
}

}  // namespace
}  // namespace tqx::workflow
