/*
 * Works out where a program's files live from the folder holding its executable. A system install
 * is a folder named bin whose parent holds lib/tqx. Anything else is a tree, whose files sit in
 * the program folder or the folder above it. ForProgramIn combines the layout with HOME, the XDG
 * variables and the TQX_ overrides to fill a ProgramPaths, and its methods then derive the
 * library, data, editions and reference folders from the layout. Finding the user settings file
 * creates its folder as a side effect.
 */
#include "base/program_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tqx::base {
namespace {

namespace fs = std::filesystem;

// The folders of a system install below its prefix, and the one prefix
// whose configuration lives in /etc rather than <prefix>/etc.
constexpr const char* kSystemProgramFolder = "bin";
const fs::path kSystemLibraryFolder = fs::path("lib") / "tqx";
const fs::path kSystemDataFolder = fs::path("share") / "tqx";
const fs::path kSystemConfigurationFolder = fs::path("etc") / "tqx";
const fs::path kUsrPrefix = "/usr";
constexpr const char* kRegistryFileName = "registry.ini";

// Treats an empty variable the same as an unset one, so HOME= falls back just as a missing HOME
// does.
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

fs::path UserSettingsFile() {
    const char* config = NonEmptyEnv("XDG_CONFIG_HOME");
    fs::path folder = (config ? fs::path(config) : HomeDirectory() / ".config") / "tqx";
    std::error_code ignored;
    // Errors are ignored here, so the path returned may lie in a folder that does not exist.
    fs::create_directories(folder, ignored);
    return folder / kSettingsFileName;
}

// The prefix of a system install: the parent of its bin/.
fs::path PrefixOf(const fs::path& programDirectory) { return programDirectory.parent_path(); }

// For the prefix /usr this gives /etc/tqx/registry.ini; for /opt/x it gives
// /opt/x/etc/tqx/registry.ini.
fs::path SystemRegistryFile(const fs::path& prefix) {
    const fs::path etc = prefix == kUsrPrefix ? fs::path("/") : prefix;
    return etc / kSystemConfigurationFolder / kRegistryFileName;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    // Compares the normalised paths as text, so links are not followed. /usr/lib/tqx/a against
    // /usr/lib/tqx gives "a", which is inside. /usr/lib gives "..", which is outside. The folder
    // itself gives ".", which counts as inside.
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc the current directory stands in; if that also fails, the result is an empty
    // path.
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

InstallLayout LayoutOf(const fs::path& programDirectory) {
    std::error_code ec;
    // Both tests must hold. /usr/bin with a /usr/lib/tqx folder is a system install;
    // /home/u/app/bin with no lib/tqx beside it is a tree.
    const bool system = programDirectory.filename() == kSystemProgramFolder &&
                        fs::is_directory(PrefixOf(programDirectory) / kSystemLibraryFolder, ec);
    return system ? InstallLayout::kSystem : InstallLayout::kTree;
}

fs::path ColourDirectoryFromEnvironment() {
    if (const char* colour = NonEmptyEnv("TQX_COLOR_DIR")) return colour;
    if (const char* data = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(data) / "icc";
    return HomeDirectory() / ".local" / "share" / "icc";
}

fs::path UserDataDirectoryFromEnvironment() {
    if (const char* data = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(data) / "tqx";
    return HomeDirectory() / ".local" / "share" / "tqx";
}

fs::path SettingsFileFor(const fs::path& programDirectory) {
    // access checks the real ids of the process, so settings sit beside the program only when that
    // user may write there.
    if (access(programDirectory.c_str(), W_OK) == 0) return programDirectory / kSettingsFileName;
    return UserSettingsFile();
}

fs::path RegistryFileFor(const fs::path& programDirectory) {
    // TQX_REGISTRY overrides everything else. A tree install takes the first registry.ini found in
    // the program folder, then in its parent, and otherwise falls back to the /usr system file.
    if (const char* file = NonEmptyEnv("TQX_REGISTRY")) return file;
    if (LayoutOf(programDirectory) == InstallLayout::kSystem) return SystemRegistryFile(PrefixOf(programDirectory));
    for (const fs::path& candidate :
         {programDirectory / kRegistryFileName, programDirectory.parent_path() / kRegistryFileName})
        if (Exists(candidate)) return candidate;
    return SystemRegistryFile(kUsrPrefix);
}

fs::path DemoRegistryFileFor(const fs::path& programDirectory) {
    // Only the folder and the layout need to be set, because DemoRegistryFile reads nothing else.
    ProgramPaths paths;
    paths.programDirectory = programDirectory;
    paths.layout = LayoutOf(programDirectory);
    return paths.DemoRegistryFile();
}

fs::path WindowsFolderFromEnvironment() {
    const char* dir = NonEmptyEnv("TQX_WINDOWS_DIR");
    return dir ? fs::path(dir) : fs::path("/etc/tqx");
}

fs::path ProgramPaths::LibraryDirectory() const {
    if (layout == InstallLayout::kSystem) return PrefixOf(programDirectory) / kSystemLibraryFolder;
    return programDirectory;
}

fs::path ProgramPaths::EditionsDirectory() const {
    // In a system install editions sit in lib/tqx; in a tree they sit one level above the program
    // folder.
    if (layout == InstallLayout::kSystem) return LibraryDirectory();
    return programDirectory.parent_path();
}

fs::path ProgramPaths::DataDirectory() const {
    if (layout == InstallLayout::kSystem) return PrefixOf(programDirectory) / kSystemDataFolder;
    return programDirectory;
}

fs::path ProgramPaths::DemoRegistryFile() const { return EditionsDirectory() / kDemoRegistryFileName; }

bool ProgramPaths::MayWriteInto(const fs::path& folder) const {
    // A system install's library and data folders are never written, whatever the file permissions
    // say.
    if (layout == InstallLayout::kSystem &&
        (IsInside(folder, LibraryDirectory()) || IsInside(folder, DataDirectory())))
        return false;
    // A folder still to be made can be when its nearest existing ancestor
    // can be written.
    fs::path existing = folder;
    while (!Exists(existing) && existing.has_relative_path()) existing = existing.parent_path();
    // For /x/y/z where only /x exists, the walk ends at /x, and /x is the folder whose write
    // permission is checked.
    return access(existing.c_str(), W_OK) == 0;
}

fs::path ProgramPaths::ReferenceFolder() const { return DataDirectory() / kReferenceFolderName; }

fs::path ProgramPaths::UserReferenceFolder() const {
    // An empty result means there is no separate user folder: either no user data folder is known,
    // or the installed reference folder can itself be written.
    if (userDataDirectory.empty() || MayWriteInto(ReferenceFolder())) return {};
    return userDataDirectory / kReferenceFolderName;
}

ProgramPaths ProgramPaths::ForProgramIn(const fs::path& programDirectory) {
    ProgramPaths paths;
    paths.programDirectory = programDirectory;
    paths.layout = LayoutOf(programDirectory);
    // A system install always keeps its settings per user, under XDG_CONFIG_HOME or ~/.config/tqx,
    // and never beside the program.
    paths.settingsFile =
        paths.layout == InstallLayout::kSystem ? UserSettingsFile() : SettingsFileFor(programDirectory);
    paths.colourDirectory = ColourDirectoryFromEnvironment();
    paths.registryFile = RegistryFileFor(programDirectory);
    paths.windowsFolder = WindowsFolderFromEnvironment();
    paths.userDataDirectory = UserDataDirectoryFromEnvironment();
    return paths;
}

ProgramPaths ProgramPaths::OfRunningProgram() { return ForProgramIn(ExecutableDirectory()); }

}  // namespace tqx::base
