// Subcommands of tqx-cli. Each *_command.cpp file defines one and registers
// it with a static CommandRegistration, so adding a subcommand is adding a file.
#pragma once

#include <string>
#include <vector>

namespace tqx::cli {

// Exit statuses of tqx-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a reported failure
inline constexpr int kExitUsage = 2;    // bad usage

struct Command {
    const char* name;
    const char* summary;  // one line for the command list
    const char* usage;    // the full --help text of the subcommand
    int (*run)(const std::vector<std::string>& args);  // args after the name
};

class CommandRegistration {
public:
    explicit CommandRegistration(const Command& command);
};

const std::vector<Command>& Commands();

// Prints "tqx-cli: <text>" to stderr and returns kExitUsage.
int UsageError(const Command& command, const std::string& text);

}  // namespace tqx::cli
