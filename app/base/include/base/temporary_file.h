// A new, empty file under a short unused name in a folder: where a file is
// written before a rename puts it in place whole. Short, because a legal
// file name of up to 255 bytes leaves no room for a suffix; in the target's
// folder, because only a rename within one file system is a single step.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tqx {

// The file's path; a failure names the folder and the system's reason.
Result<std::filesystem::path> ReserveTemporaryFile(const std::filesystem::path& folder);

// Renames from over to; a failure names the target and the reason.
Status RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes a file through a temporary file beside it, so that a failed write
// leaves whatever was there before. write(path) must fill the path it is
// given and return a Status.
template <typename Write>
Status WriteReplacing(const std::filesystem::path& target, Write write) {
    Result<std::filesystem::path> temporary =
        ReserveTemporaryFile(target.has_parent_path() ? target.parent_path() : ".");
    if (!temporary) return temporary.GetStatus();
    Status written = write(*temporary);
    if (written) written = RenameOver(*temporary, target);
    if (written) return written;
    std::error_code ignored;
    std::filesystem::remove(*temporary, ignored);
    return written;
}

}  // namespace tqx
