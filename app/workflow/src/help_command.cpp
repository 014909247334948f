#include "workflow/help_command.h"

#include <algorithm>
#include <cctype>

#include "base/registry.h"

namespace tqx::workflow {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::filesystem::path HelpPagePath(const std::filesystem::path& programDirectory) {
    return programDirectory / kHelpPage;
}

std::string HelpCommandLine(const std::string& registeredCommand, const std::string& page) {
    const std::string command = registeredCommand.substr(0, kBrowserCommandBuffer - 1);
    const std::string upper = Upper(command);
    if (upper.find("NETSCAPE") != std::string::npos) {
        // The "%1" looked for is the one after the program's name, so a
        // "%1" inside the program's path is never taken for it.
        const size_t exe = upper.find(".EXE");
        const size_t from = exe == std::string::npos ? 0 : std::min(exe + 5, command.size());
        const size_t placeholder = command.find("%1", from);
        if (placeholder != std::string::npos)
            return command.substr(0, placeholder) + page + command.substr(placeholder + 2);
    }
    // Without a "%1" to fill, the page goes at the end as for any browser.
    return command + " " + page;
}

std::optional<std::string> RegisteredHelpCommand(const base::Registry& registry, const std::string& page) {
    const std::optional<std::string> command = registry.Value(kBrowserCommandKey, kDefaultValueName);
    if (!command || command->empty()) return std::nullopt;
    return HelpCommandLine(*command, page);
}

}  // namespace tqx::workflow
