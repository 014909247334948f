// Runs a program (by default the built tqx-cli) with arguments (already
// quoted for the shell) and an environment prefix ("NAME=value ..."),
// capturing its exit status, standard output and standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tqx::testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string SlurpFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appended, not "'" + ...: gcc 12 at -O3 misreads that as an overlapping copy.
inline std::string Quoted(const std::filesystem::path& path) { return std::string("'").append(path.string()) + "'"; }

inline CliRun RunProgram(const std::filesystem::path& program, const std::string& arguments,
                         const std::string& environment = {}) {
    static int serial = 0;
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++serial);
    const auto out = dir / ("tqx_cli_" + tag + ".out");
    const auto err = dir / ("tqx_cli_" + tag + ".err");
    const std::string command = environment + " " + Quoted(program) + " " + arguments + " >" + Quoted(out) +
                                " 2>" + Quoted(err) + " </dev/null";
    const int raw = std::system(command.c_str());
    CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, SlurpFile(out), SlurpFile(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

#ifdef TQX_CLI_PATH
inline CliRun RunCli(const std::string& arguments, const std::string& environment = {}) {
    return RunProgram(TQX_CLI_PATH, arguments, environment);
}
#endif

}  // namespace tqx::testing
