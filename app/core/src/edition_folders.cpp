/*
 * Chooses, for each driver edition folder, where its tone and colour files are written: the
 * edition itself when both of its folders are writable, otherwise a same-named folder under the
 * user data directory, created when needed.
 */
#include "edition_folders.h"

#include <system_error>

#include "engine/tonal/tonal_file_names.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;

// "Opticap Alpha" of "/usr/lib/tqx/Opticap Alpha/" too.
fs::path FolderName(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal.filename() : normal.parent_path().filename();
}

}  // namespace

fs::path TonalFolderOf(const fs::path& edition, const base::ProgramPaths& paths) {
    std::error_code ec;
    // An empty edition, no user data directory, or an edition that is not a directory (or cannot
    // be checked) comes back unchanged.
    if (edition.empty() || paths.userDataDirectory.empty() || !fs::is_directory(edition, ec)) return edition;
    if (paths.MayWriteInto(engine::ToneFolder(edition)) && paths.MayWriteInto(engine::DistributionFolder(edition)))
        return edition;
    const fs::path name = FolderName(edition);
    // A path such as "/" has no folder name, so the edition is kept.
    if (name.empty()) return edition;
    const fs::path copy = paths.userDataDirectory / name;
    // A failed creation is ignored; the copy's path is returned all the same.
    fs::create_directories(copy, ec);
    return copy;
}

std::vector<fs::path> TonalFoldersOf(const std::vector<fs::path>& editions, const base::ProgramPaths& paths) {
    std::vector<fs::path> folders;
    folders.reserve(editions.size());
    for (const fs::path& edition : editions) folders.push_back(TonalFolderOf(edition, paths));
    return folders;
}

}  // namespace tqx::core
