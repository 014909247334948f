#include "icc_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

namespace profgen {
namespace {

constexpr int kNameAttempts = 100;

// A name beside the target that no other call of this process uses at the
// same time; another process's name may collide, which O_EXCL detects.
std::string TemporaryName(const std::string& target, int attempt) {
    static std::atomic<unsigned> serial{0};
    return target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
           std::to_string(attempt);
}

}  // namespace

int OpenReplacing(const char* path, ReplacingFile* file) {
    if (path == nullptr || *path == '\0' || file == nullptr) return 0;
    file->target = path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(file->target, attempt);
        // 0666 lets the umask decide, as a plain create would.
        file->fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file->fd >= 0) {
            // Only a name this call created may ever be removed.
            file->temporary = std::move(name);
            break;
        }
        if (errno != EEXIST) return 0;
    }
    if (file->fd < 0) return 0;
    // A replaced profile keeps the mode of the file it replaces.
    struct stat existing{};
    if (stat(file->target.c_str(), &existing) == 0 && fchmod(file->fd, existing.st_mode & 07777) != 0) {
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

// The rename makes the new profile appear whole or not at all for every
// reader; flushing it to the disk first would cost more than the whole
// computation and guards only against a power cut, not a failed call.
int CommitReplacing(ReplacingFile* file) {
    int closed = close(file->fd);
    file->fd = -1;
    if (closed != 0 || std::rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        DiscardReplacing(file);
        return 0;
    }
    file->temporary.clear();
    return 1;
}

void DiscardReplacing(ReplacingFile* file) {
    if (file->fd >= 0) close(file->fd);
    file->fd = -1;
    if (!file->temporary.empty()) unlink(file->temporary.c_str());
    file->temporary.clear();
}

}  // namespace profgen
