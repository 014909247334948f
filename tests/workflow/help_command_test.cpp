// The help page's command line from the registered browser command.
#include "workflow/help_command.h"

#include <gtest/gtest.h>

#include "base/registry.h"

namespace tqx::workflow {
namespace {

// HelpCommandLine puts the page where a "%1" follows the program's ".EXE", and otherwise appends
// it after a blank. RegisteredHelpCommand applies this to the default value under
// HKCR\HTTP\SHELL\OPEN\COMMAND. HelpPagePath joins Help/tqx.htm to the install folder.
TEST(HelpCommand, NetscapeGetsThePageInPlaceOfPercentOneAndOthersAppendIt) {
    EXPECT_EQ(HelpCommandLine("\"C:\\Netscape\\netscape.exe\" -url \"%1\"", "/opt/tqx/Help/tqx.htm"),
              "\"C:\\Netscape\\netscape.exe\" -url \"/opt/tqx/Help/tqx.htm\"");
    EXPECT_EQ(HelpCommandLine("C:\\IE\\IEXPLORE.EXE -nohome", "/p.htm"), "C:\\IE\\IEXPLORE.EXE -nohome /p.htm");
    // A "%1" before the program's ".EXE" is not the placeholder.
    EXPECT_EQ(HelpCommandLine("C:\\%1\\NETSCAPE.EXE %1", "/p.htm"), "C:\\%1\\NETSCAPE.EXE /p.htm");
    EXPECT_EQ(HelpCommandLine("netscape", "/p.htm"), "netscape /p.htm");
}

TEST(HelpCommand, WithoutARegisteredCommandTheDesktopDefaultOpensThePage) {
    // An empty registry yields no command line at all, not the page on its own.
    EXPECT_FALSE(RegisteredHelpCommand(base::Registry{}, "/p.htm"));
    base::Registry r = base::Registry::Parse("[HKCR\\HTTP\\SHELL\\OPEN\\COMMAND]\n@=firefox\n");
    EXPECT_EQ(RegisteredHelpCommand(r, "/p.htm"), "firefox /p.htm");
    EXPECT_EQ(HelpPagePath("/opt/tqx"), std::filesystem::path("/opt/tqx/Help/tqx.htm"));
}

}  // namespace
}  // namespace tqx::workflow
