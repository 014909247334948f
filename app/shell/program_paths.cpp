/*
 * Resolves the program directory, the settings file inside it and the colour-profile directory.
 * The program directory is the running executable's folder, read once and cached, unless a test
 * override is set. ColourDirectory tries three environment-based choices in turn and creates the
 * one it picks.
 */
#include "shell/program_paths.h"

#include <cstdlib>
#include <system_error>

namespace tqx {
namespace {

// An empty path here means no override is active.
std::filesystem::path& Override() {
    static std::filesystem::path directory;
    return directory;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working directory is used instead; if that also fails,
    // current_path(ec) yields an empty path.
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to an empty string are both treated as absent, so the next
    // fallback is tried.
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path ProgramDirectory() {
    // The override is checked on every call, so setting or clearing it takes effect at once; the
    // real directory is computed only by the first call that reaches the static.
    if (!Override().empty()) return Override();
    static const std::filesystem::path directory = ExecutableDirectory();
    return directory;
}

void OverrideProgramDirectory(const std::filesystem::path& directory) { Override() = directory; }

std::filesystem::path SettingsFilePath() { return ProgramDirectory() / kSettingsFileName; }

std::filesystem::path ColourDirectory() {
    std::filesystem::path directory;
    if (const char* colour = NonEmptyEnv("TQX_COLOR_DIR")) {
        directory = colour;
    } else if (const char* data = NonEmptyEnv("XDG_DATA_HOME")) {
        directory = std::filesystem::path(data) / "icc";
    } else {
        const char* home = NonEmptyEnv("HOME");
        // With no HOME either, the path is built under /tmp.
        directory = std::filesystem::path(home ? home : "/tmp") / ".local" / "share" / "icc";
    }
    std::error_code ignored;
    // Creation errors are dropped, and the path is returned whether or not it exists.
    std::filesystem::create_directories(directory, ignored);
    return directory;
}

}  // namespace tqx
