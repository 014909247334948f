// A new, empty file under a short unused name beside the file it will
// become: where a file is written before a rename puts it in place whole.
// Short, because a legal file name of up to 255 bytes leaves no room for a
// suffix; beside the target, because only a rename within one file system
// is a single step.
//
// The name tells whose it is: ".tqx-TTTTTTTT-PID-RRRRRR.tmp", with a hash of
// the target's file name and the writing process's id. A run that was killed
// leaves its temporary behind; the next write of the same target removes
// such leftovers: regular files of ours, of that target, written before this
// run started by a process that is gone.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tqx::base {

// The temporary's path; a failure names the folder and the system's reason.
Result<std::filesystem::path> ReserveTemporaryFile(const std::filesystem::path& target);

// Removes the leftovers of killed runs that wrote target (see above);
// anything else in the folder stays.
void RemoveStaleTemporaries(const std::filesystem::path& target);

// Renames from over to; a failure names the target and the reason.
Status RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes a file through a temporary file beside it, so that a failed write
// leaves whatever was there before. write(path) must fill the path it is
// given and return a Status.
template <typename Write>
Status WriteReplacing(const std::filesystem::path& target, Write write) {
    RemoveStaleTemporaries(target);
    Result<std::filesystem::path> temporary = ReserveTemporaryFile(target);
    if (!temporary) return temporary.GetStatus();
    Status written = write(*temporary);
    if (written) written = RenameOver(*temporary, target);
    if (written) return written;
    std::error_code ignored;
    std::filesystem::remove(*temporary, ignored);
    return written;
}

}  // namespace tqx::base
