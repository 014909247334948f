// The options of a tqx-cli subcommand: "--name value" options, "--name"
// switches and positional arguments, with usage errors for anything else.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command.h"

namespace tqx::cli {

class Options {
public:
    // Parses args; on a usage error prints it (with the command's usage) and
    // returns false, leaving the exit status in usageStatus.
    bool Parse(const Command& command, const std::vector<std::string>& args,
               std::initializer_list<const char*> valued, std::initializer_list<const char*> switches = {});

    std::optional<std::string> Value(const std::string& name) const;
    std::string ValueOr(const std::string& name, const std::string& fallback) const;
    bool Has(const std::string& name) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

    int usageStatus = kExitOk;

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> switches_;
    std::vector<std::string> positionals_;
};

// Parses "A,B,..." into exactly count integers; false, with values as they
// were, on anything else.
bool ParseIntegerList(const std::string& text, size_t count, std::vector<int>& values);

}  // namespace tqx::cli
