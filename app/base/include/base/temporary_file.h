// A new, empty file under a short unused name in a folder: where a file is
// written before a rename puts it in place whole. Short, because a legal
// file name of up to 255 bytes leaves no room for a suffix; in the target's
// folder, because only a rename within one file system is a single step.
#pragma once

#include <filesystem>
#include <string>

namespace tqx {

// The file's path, or an empty path with the system's reason in error.
std::filesystem::path ReserveTemporaryFile(const std::filesystem::path& folder, std::string& error);

// Renames from over to; on failure error names the target and the reason.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Writes a file through a temporary file beside it, so that a failed write
// leaves whatever was there before. write must fill the path it is given.
template <typename Write>
bool WriteReplacing(const std::filesystem::path& target, Write write, std::string& error) {
    const std::filesystem::path temporary =
        ReserveTemporaryFile(target.has_parent_path() ? target.parent_path() : ".", error);
    if (temporary.empty()) return false;
    if (write(temporary, error) && RenameOver(temporary, target, error)) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

}  // namespace tqx
