/*
 * Keeps one install folder per edition slot in a fixed array, with one process-wide instance;
 * out-of-range indexes are ignored on writes and read back as an empty path.
 */
#include "shell/edition_folders.h"

namespace tqx {

void EditionFolders::Set(int edition, const std::filesystem::path& installFolder) {
    if (edition < 0 || edition >= kEditionSlots) return;
    folders_[static_cast<size_t>(edition)] = installFolder;
}

void EditionFolders::Clear() {
    for (auto& folder : folders_) folder.clear();
}

const std::filesystem::path& EditionFolders::Folder(int edition) const {
    // A function-local static gives out-of-range reads a reference that stays valid after the call
    // returns.
    static const std::filesystem::path none;
    if (edition < 0 || edition >= kEditionSlots) return none;
    return folders_[static_cast<size_t>(edition)];
}

std::vector<std::filesystem::path> EditionFolders::Known() const {
    std::vector<std::filesystem::path> known;
    // Empty slots are skipped, so a position in the result is not an edition number.
    for (const auto& folder : folders_)
        if (!folder.empty()) known.push_back(folder);
    return known;
}

EditionFolders& InstalledEditionFolders() {
    // Built on the first call and shared by every caller for the rest of the process.
    static EditionFolders folders;
    return folders;
}

}  // namespace tqx
