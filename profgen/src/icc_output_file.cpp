#include "icc_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace profgen {
namespace {

constexpr const char* kTemporarySuffix = ".XXXXXX";

// A new profile gets the mode a plain create would give; a replaced one
// keeps the mode of the file it replaces.
mode_t ModeFor(const std::string& target) {
    struct stat existing{};
    if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int OpenReplacing(const char* path, ReplacingFile* file) {
    if (path == nullptr || *path == '\0' || file == nullptr) return 0;
    file->target = path;
    file->temporary = file->target + kTemporarySuffix;
    std::vector<char> name(file->temporary.begin(), file->temporary.end());
    name.push_back('\0');
    file->fd = mkstemp(name.data());
    if (file->fd < 0) return 0;
    file->temporary = name.data();
    if (fchmod(file->fd, ModeFor(file->target)) != 0) {
        DiscardReplacing(file);
        return 0;
    }
    return 1;
}

int WriteAt(ReplacingFile* file, uint32_t offset, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(file->fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += static_cast<std::size_t>(n);
    }
    return 1;
}

int CommitReplacing(ReplacingFile* file) {
    if (fsync(file->fd) != 0) {
        DiscardReplacing(file);
        return 0;
    }
    int closed = close(file->fd);
    file->fd = -1;
    if (closed != 0 || std::rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        DiscardReplacing(file);
        return 0;
    }
    return 1;
}

void DiscardReplacing(ReplacingFile* file) {
    if (file->fd >= 0) close(file->fd);
    file->fd = -1;
    if (!file->temporary.empty()) unlink(file->temporary.c_str());
}

}  // namespace profgen
