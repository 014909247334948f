// Where the program's own files are. Start-up decides these once, from the
// running executable and the environment; the application core hands them to
// whatever needs them, and tests build their own.
#pragma once

#include <filesystem>

namespace tqx {

inline constexpr const char* kSettingsFileName = "TQX.ini";

struct ProgramPaths {
    // The directory of the executable: libprofgen.so, libPicshow32.so,
    // libTQXRes.so, Q60/, TDF/ and Help/.
    std::filesystem::path programDirectory;
    // "TQX.ini": beside the executable, or under $XDG_CONFIG_HOME/tqx/ when
    // the program's directory cannot be written (a system-wide install).
    std::filesystem::path settingsFile;
    // The system's colour-profile directory.
    std::filesystem::path colourDirectory;
    // The registry file of the driver editions.
    std::filesystem::path registryFile;
    // The folder of "Scanner.map".
    std::filesystem::path windowsFolder;

    // Every path for a program whose executable lies in programDirectory,
    // with the rest taken from the environment.
    static ProgramPaths ForProgramIn(const std::filesystem::path& programDirectory);
    // The same for the running executable.
    static ProgramPaths OfRunningProgram();
};

// The directory of the running executable.
std::filesystem::path ExecutableDirectory();

// $TQX_COLOR_DIR when set, else $XDG_DATA_HOME/icc, else ~/.local/share/icc.
// Not created here: start-up's write test makes it and reports a failure.
std::filesystem::path ColourDirectoryFromEnvironment();

// TQX.ini beside the program when that directory can be written, else
// $XDG_CONFIG_HOME/tqx/TQX.ini (default ~/.config/tqx/), whose folder is made.
std::filesystem::path SettingsFileFor(const std::filesystem::path& programDirectory);

// $TQX_REGISTRY when set, else registry.ini in the program's directory, else
// in its parent (the install root), else /etc/tqx/registry.ini.
std::filesystem::path RegistryFileFor(const std::filesystem::path& programDirectory);

// $TQX_WINDOWS_DIR when set, else /etc/tqx.
std::filesystem::path WindowsFolderFromEnvironment();

}  // namespace tqx
