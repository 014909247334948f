#include "profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace vtxcms {
namespace {

void IgnoreError(cmsContext, cmsUInt32Number, const char*) {}

// A read-only stream of a regular file, or null.
FILE* OpenRegularFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "rb");
    if (!stream) close(fd);
    return stream;
}

}  // namespace

ProfileReader::ProfileReader() : context_(cmsCreateContext(nullptr, nullptr)) {
    if (context_) cmsSetLogErrorHandlerTHR(context_, IgnoreError);
}

ProfileReader::~ProfileReader() {
    if (context_) cmsDeleteContext(context_);
}

Profile ProfileReader::Open(const std::filesystem::path& path) const {
    if (!context_) return {};
    FILE* stream = OpenRegularFile(path);
    if (!stream) return {};
    // From here the stream is LittleCMS's: the profile closes it, and so
    // does a failed open once the stream has been taken over.
    return Profile(cmsOpenProfileFromStreamTHR(context_, stream, "r"));
}

}  // namespace vtxcms
