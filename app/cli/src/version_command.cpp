#include <cstdio>

#include "command.h"

namespace tqx::cli {
namespace {

int RunVersion(const std::vector<std::string>&) {
    std::printf("tqx-cli 0.1.0\n");
    return kExitOk;
}

const CommandRegistration kRegistration{{"version", "print the program's version",
                                         "usage: tqx-cli version\n", RunVersion}};

}  // namespace
}  // namespace tqx::cli
