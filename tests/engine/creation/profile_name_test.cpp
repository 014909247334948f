#include "engine/creation/profile_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/string_table.h"

namespace tqx::engine {
namespace {

int Refusal(const std::string& typed, bool belowFolder) { return CheckProfileName(typed, belowFolder).Failure().id; }

// Names that would write a hidden ".icm", a file outside the chosen folder,
// or a name no file list can show are refused, each with its own reason.
TEST(ProfileName, NamesThatEscapeOrVanishAreRefusedWithTheirReason) {
    for (const char* blank : {"", " ", "   ", ".icm", "  .icc", "/tmp/ .icm", ".", ".hidden name"})
        EXPECT_EQ(Refusal(blank, false), base::msg::kProfileNameBlank) << '"' << blank << '"';
    for (const char* broken : {"a\nb", "a\rb.icm", "tab\there", "x\x7f"})
        EXPECT_EQ(Refusal(broken, false), base::msg::kProfileNameControl) << broken;
    for (const char* folder : {"dir/", "/tmp/icc/", "a/.", "a/.."})
        EXPECT_EQ(Refusal(folder, false), base::msg::kProfileNameFolder) << folder;
    for (const char* climbing : {"../x", "a/../../x", ".."})
        EXPECT_EQ(Refusal(climbing, true), base::msg::kProfileNameLeavesFolder) << climbing;
    // A path of the shell may climb; an absolute name is a full path.
    for (const char* fine : {"../x", "a/../b.icm", "Flatbed", "My scanner.old.icc", "/tmp/a/../b"})
        EXPECT_TRUE(CheckProfileName(fine, fine[0] == '/')) << fine;
    EXPECT_TRUE(CheckProfileName("sub/x", true));
}

TEST(ProfileName, TheMainProfileCannotTakeItsPresentCompanionsName) {
    const ScannerIdentity newer{0x4B17, 0x0003, true, 16};
    const base::Status refused = CheckNotPresentProfile("/icc/sm4B17_0003rk_present.icm", newer, false);
    EXPECT_EQ(refused.Failure().id, base::msg::kProfileNameIsPresent);
    EXPECT_EQ(refused.Failure().detail, "sm4B17_0003rk_present.icm");
    EXPECT_TRUE(CheckNotPresentProfile("/icc/sm4B17_0003rk_present.icm", newer, true)) << "film's companion differs";
    EXPECT_TRUE(CheckNotPresentProfile("/icc/sm4B17_0003rk.icm", newer, false));
    const ScannerIdentity older{0x2C, 0, false, 16};
    EXPECT_FALSE(CheckNotPresentProfile("sm2Ctk_present.icm", older, true));
}

}  // namespace
}  // namespace tqx::engine
