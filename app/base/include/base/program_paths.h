// Where the program's own files are. Start-up decides these once, from the
// running executable and the environment; the application core hands them to
// whatever needs them, and tests build their own.
//
// Two layouts: a tree that runs in place (the staged build, or `cmake
// --install` of it), where everything lies in or beside the program's
// directory; and a system install in the filesystem hierarchy (the Debian
// package), where the programs are in <prefix>/bin, the libraries and the
// driver editions in <prefix>/lib/tqx, the data in <prefix>/share/tqx and the
// registry in /etc/tqx. An installed program writes only into the user's
// folders.
#pragma once

#include <filesystem>

namespace tqx::base {

inline constexpr const char* kSettingsFileName = "TQX.ini";
// The folder of the reference files, in the data folder and the user's.
inline constexpr const char* kReferenceFolderName = "Q60";
// The registry of the simulated scanners, beside the edition folders.
inline constexpr const char* kDemoRegistryFileName = "registry-demo.ini";

enum class InstallLayout {
    kTree,    // <root>/TQX/tqx, <root>/Opticap Alpha/, ...: runs in place
    kSystem,  // <prefix>/bin/tqx, <prefix>/lib/tqx/, <prefix>/share/tqx/
};

struct ProgramPaths {
    // The directory of the executable.
    std::filesystem::path programDirectory;
    InstallLayout layout = InstallLayout::kTree;
    // "TQX.ini": beside the executable, or under $XDG_CONFIG_HOME/tqx/ when
    // the program's directory cannot be written or the program is installed.
    std::filesystem::path settingsFile;
    // The system's colour-profile directory.
    std::filesystem::path colourDirectory;
    // The registry file of the driver editions.
    std::filesystem::path registryFile;
    // The folder of "Scanner.map".
    std::filesystem::path windowsFolder;
    // $XDG_DATA_HOME/tqx: the reference files the user adds (Q60/) and the
    // user's copies of the tone and colour files of editions the program may
    // not write (<edition folder name>/DCT and Dct). Empty: none.
    std::filesystem::path userDataDirectory;

    // libprofgen.so, libPicshow32.so, libTQXRes.so.
    std::filesystem::path LibraryDirectory() const;
    // The folder that holds the install's edition folders ("Opticap Alpha/"
    // with libVtxCMS1.so) and the registry of the simulated scanners.
    std::filesystem::path EditionsDirectory() const;
    // Q60/, TDF/, Help/.
    std::filesystem::path DataDirectory() const;
    std::filesystem::path DemoRegistryFile() const;

    // Whether the program may write into folder: never into an installed
    // program's own folders, else when the folder (or, when it is missing,
    // the nearest folder above it) can be written.
    bool MayWriteInto(const std::filesystem::path& folder) const;
    // The installed reference files' folder, and the user's beside it when
    // the program may not write the installed one (empty otherwise).
    std::filesystem::path ReferenceFolder() const;
    std::filesystem::path UserReferenceFolder() const;

    // Every path for a program whose executable lies in programDirectory,
    // with the rest taken from the environment.
    static ProgramPaths ForProgramIn(const std::filesystem::path& programDirectory);
    // The same for the running executable.
    static ProgramPaths OfRunningProgram();
};

// The directory of the running executable.
std::filesystem::path ExecutableDirectory();

// kSystem when programDirectory is <prefix>/bin beside <prefix>/lib/tqx.
InstallLayout LayoutOf(const std::filesystem::path& programDirectory);

// $TQX_COLOR_DIR when set, else $XDG_DATA_HOME/icc, else ~/.local/share/icc.
// Not created here: start-up's write test makes it and reports a failure.
std::filesystem::path ColourDirectoryFromEnvironment();

// $XDG_DATA_HOME/tqx, else ~/.local/share/tqx. Not created here.
std::filesystem::path UserDataDirectoryFromEnvironment();

// TQX.ini beside the program when that directory can be written, else
// $XDG_CONFIG_HOME/tqx/TQX.ini (default ~/.config/tqx/), whose folder is made.
std::filesystem::path SettingsFileFor(const std::filesystem::path& programDirectory);

// $TQX_REGISTRY when set; in a tree, registry.ini in the program's directory,
// else in its parent (the install root); else /etc/tqx/registry.ini
// (<prefix>/etc/tqx/registry.ini for a system install under another prefix
// than /usr).
std::filesystem::path RegistryFileFor(const std::filesystem::path& programDirectory);

// The registry of the simulated scanners of the install around
// programDirectory.
std::filesystem::path DemoRegistryFileFor(const std::filesystem::path& programDirectory);

// $TQX_WINDOWS_DIR when set, else /etc/tqx.
std::filesystem::path WindowsFolderFromEnvironment();

}  // namespace tqx::base
