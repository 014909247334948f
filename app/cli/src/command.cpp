/*
 * Keeps the subcommands in a function-local static list that each CommandRegistration appends to
 * during static initialisation, so registration works in whatever order the command files
 * initialise.
 */
#include "command.h"

#include <cstdio>

namespace tqx::cli {

namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(const Command& command) { Registry().push_back(command); }

const std::vector<Command>& Commands() { return Registry(); }

int UsageError(const Command& command, const std::string& text) {
    std::fprintf(stderr, "tqx-cli %s: %s\n%s", command.name, text.c_str(), command.usage);
    return kExitUsage;
}

}  // namespace tqx::cli
