// tqx-cli: the headless front end over the profiling engine.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "command.h"
#include "demo_registry.h"
#include "base/string_table.h"

namespace {

void PrintOverview() {
    std::printf("usage: tqx-cli [--demo] <command> [options]\n"
                "       tqx-cli --version\n\n"
                "  --demo         run the command with the simulated scanners of the demo registry\n"
                "                 instead of the scanners of the installed registry\n"
                "  --version      print the program's version\n\ncommands:\n");
    // Commands() returns a const reference, so the list is copied to be sorted. Registration order
    // follows static initialisation, so sorting by name keeps the listing in a fixed order.
    std::vector<tqx::cli::Command> commands = tqx::cli::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& c : commands) std::printf("  %-14s %s\n", c.name, c.summary);
    std::printf("\n'tqx-cli <command> --help' describes a command's options.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // --demo is recognised only as the first argument. It is dropped by moving argv[0] into its
    // slot and advancing argv, so the checks below see the command at argv[1].
    if (argc >= 2 && !std::strcmp(argv[1], "--demo")) {
        tqx::cli::UseDemoRegistry();
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    // --version alone becomes the version subcommand. With further arguments it is left as is and
    // falls through to the unknown-command path.
    if (argc == 2 && !std::strcmp(argv[1], "--version")) argv[1] = const_cast<char*>("version");
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        PrintOverview();
        // No command at all is a usage error with status 2, while an explicit help request exits
        // with 0.
        return argc < 2 ? tqx::cli::kExitUsage : tqx::cli::kExitOk;
    }
    for (const auto& c : tqx::cli::Commands()) {
        if (std::strcmp(c.name, argv[1]) != 0) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        // --help anywhere among the arguments prints the usage without running the command, even
        // where it would be the value of an option.
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::printf("%s", c.usage);
            return tqx::cli::kExitOk;
        }
        // Whatever a command allocates: running out ends the command with the
        // program's message, never with an uncaught exception.
        try {
            return c.run(args);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "%s\n", tqx::base::StringOrEmpty(tqx::base::msg::kNotEnoughMemory));
            return tqx::cli::kExitFailure;
        }
    }
    // Reached only when no registered name matches argv[1].
    std::fprintf(stderr, "tqx-cli: unknown command '%s'\n", argv[1]);
    PrintOverview();
    return tqx::cli::kExitUsage;
}
