// A file written beside its target under a temporary name and renamed over
// the target only when complete, so a failed write never destroys an
// existing profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace profgen {

struct ReplacingFile {
    int fd = -1;
    std::string target;
    std::string temporary;
};

// Creates the temporary file in the target's folder. Returns 0 (nothing
// created) when the folder does not exist or is not writable.
int OpenReplacing(const char* path, ReplacingFile* file);

// Writes all bytes at an absolute offset; 0 on a short or failed write.
int WriteAt(ReplacingFile* file, uint32_t offset, const void* data, std::size_t size);

// Flushes, closes and renames the temporary over the target. On failure the
// temporary is removed and the target left as it was.
int CommitReplacing(ReplacingFile* file);

// Closes and removes the temporary; the target is not touched.
void DiscardReplacing(ReplacingFile* file);

}  // namespace profgen
