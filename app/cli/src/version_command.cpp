/*
 * Registers the version command, which prints the program name and the TQX_VERSION macro, then
 * exits with success.
 */
#include <cstdio>

#include "command.h"

namespace tqx::cli {
namespace {

int RunVersion(const std::vector<std::string>&) {
    std::printf("tqx-cli %s\n", TQX_VERSION);
    return kExitOk;
}

const CommandRegistration kRegistration{{"version", "print the program's version",
                                         "usage: tqx-cli version\n", RunVersion}};

}  // namespace
}  // namespace tqx::cli
