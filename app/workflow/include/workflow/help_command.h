// Opening the help page "Help/tqx.htm" of the program's directory: with the
// browser command registered for web addresses when the registry has one,
// else with the desktop's default browser.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tqx::base {
class Registry;
}  // namespace tqx::base

namespace tqx::workflow {

inline constexpr const char* kHelpPage = "Help/tqx.htm";
std::filesystem::path HelpPagePath(const std::filesystem::path& programDirectory);

// The registered command for opening web addresses (its default value, at
// most 512 bytes with the terminating zero).
inline constexpr const char* kBrowserCommandKey = "HKCR\\HTTP\\SHELL\\OPEN\\COMMAND";
inline constexpr const char* kDefaultValueName = "@";
inline constexpr size_t kBrowserCommandBuffer = 512;

// The command line that opens page with the registered command: a command
// naming NETSCAPE gets the page in place of its "%1" after the program's
// ".EXE" and one character; any other (IEXPLORE among them) gets one blank
// and the page appended.
std::string HelpCommandLine(const std::string& registeredCommand, const std::string& page);

// The command line from the registry, or nothing when no browser command is
// registered: the front end then opens the page with the desktop default.
std::optional<std::string> RegisteredHelpCommand(const base::Registry& registry, const std::string& page);

}  // namespace tqx::workflow
