#include "base/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace tqx {

Result<std::filesystem::path> ReserveTemporaryFile(const std::filesystem::path& folder) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".tqx-%08x.tmp", static_cast<unsigned>(entropy()));
        const std::filesystem::path candidate = folder / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) break;
    }
    return Message::Verbatim(folder.string() + ": " + std::strerror(errno));
}

Status RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) return {};
    return Message::Verbatim(to.string() + ": " + ec.message());
}

}  // namespace tqx
