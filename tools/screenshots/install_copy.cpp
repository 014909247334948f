/*
 * Builds the install copy declared in install_copy.h. The program directory is copied first, then
 * the colour-matching folder beside it when present, then every existing folder named by an
 * InstallPath= line. The registry is rewritten into root so those lines name the copies. Copier
 * keys each copy by canonical path, so a folder named twice is copied once, and writes any copy
 * failure into the caller's error string. The copy's settings file lies in the copied program
 * directory, and its colour directory is a new root/icc.
 */
#include "install_copy.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "scanner/driver_editions.h"

namespace tqx::ui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInstallPathKey = "InstallPath=";

class Copier {
public:
    Copier(fs::path root, std::string& error) : root_(std::move(root)), error_(error) {}

    // The copy of a folder, made on first use; empty when it failed.
    fs::path CopyOf(const fs::path& folder) {
        // weakly_canonical lets different spellings of one folder share one map entry.
        const fs::path original = fs::weakly_canonical(folder);
        if (auto known = copies_.find(original); known != copies_.end()) return known->second;
        const fs::path target = root_ / original.filename();
        std::error_code failed;
        fs::copy(original, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, failed);
        if (failed) {
            error_ = original.string() + ": " + failed.message();
            return {};
        }
        copies_[original] = target;
        return target;
    }

private:
    fs::path root_;
    std::string& error_;
    std::map<fs::path, fs::path> copies_;
};

}  // namespace

bool CopyInstall(const base::ProgramPaths& original, const fs::path& root, base::ProgramPaths& copy,
                 std::string& error) {
    std::error_code ignored;
    fs::create_directories(root, ignored);
    Copier copier(root, error);
    copy = original;
    copy.programDirectory = copier.CopyOf(original.programDirectory);
    if (copy.programDirectory.empty()) return false;
    const fs::path colourMatching =
        original.programDirectory.parent_path() / scanner::EditionFolderName(scanner::kEditionAlpha);
    if (fs::is_directory(colourMatching, ignored) && copier.CopyOf(colourMatching).empty()) return false;

    std::ifstream in(original.registryFile);
    std::ostringstream registry;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 matches only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind(kInstallPathKey, 0) == 0) {
            const fs::path folder = line.substr(std::string(kInstallPathKey).size());
            // Lines naming no existing folder are written back unchanged.
            if (fs::is_directory(folder, ignored)) {
                const fs::path copied = copier.CopyOf(folder);
                if (copied.empty()) return false;
                line = kInstallPathKey + copied.string();
            }
        }
        registry << line << "\n";
    }
    copy.registryFile = root / "registry.ini";
    std::ofstream(copy.registryFile) << registry.str();
    copy.settingsFile = copy.programDirectory / base::kSettingsFileName;
    copy.colourDirectory = root / "icc";
    fs::create_directories(copy.colourDirectory, ignored);
    return true;
}

}  // namespace tqx::ui
