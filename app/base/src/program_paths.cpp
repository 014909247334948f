#include "base/program_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tqx {
namespace {

namespace fs = std::filesystem;

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path HomeDirectory() {
    const char* home = NonEmptyEnv("HOME");
    return home ? fs::path(home) : fs::path("/tmp");
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

fs::path ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path ColourDirectoryFromEnvironment() {
    if (const char* colour = NonEmptyEnv("TQX_COLOR_DIR")) return colour;
    if (const char* data = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(data) / "icc";
    return HomeDirectory() / ".local" / "share" / "icc";
}

fs::path SettingsFileFor(const fs::path& programDirectory) {
    if (access(programDirectory.c_str(), W_OK) == 0) return programDirectory / kSettingsFileName;
    const char* config = NonEmptyEnv("XDG_CONFIG_HOME");
    fs::path folder = (config ? fs::path(config) : HomeDirectory() / ".config") / "tqx";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder / kSettingsFileName;
}

fs::path RegistryFileFor(const fs::path& programDirectory) {
    if (const char* file = NonEmptyEnv("TQX_REGISTRY")) return file;
    for (const fs::path& candidate : {programDirectory / "registry.ini", programDirectory.parent_path() / "registry.ini"})
        if (Exists(candidate)) return candidate;
    return "/etc/tqx/registry.ini";
}

fs::path WindowsFolderFromEnvironment() {
    const char* dir = NonEmptyEnv("TQX_WINDOWS_DIR");
    return dir ? fs::path(dir) : fs::path("/etc/tqx");
}

ProgramPaths ProgramPaths::ForProgramIn(const fs::path& programDirectory) {
    ProgramPaths paths;
    paths.programDirectory = programDirectory;
    paths.settingsFile = SettingsFileFor(programDirectory);
    paths.colourDirectory = ColourDirectoryFromEnvironment();
    paths.registryFile = RegistryFileFor(programDirectory);
    paths.windowsFolder = WindowsFolderFromEnvironment();
    return paths;
}

ProgramPaths ProgramPaths::OfRunningProgram() { return ForProgramIn(ExecutableDirectory()); }

}  // namespace tqx
