/*
 * File wraps a stdio stream with a tracked position and an end flag. Append reads on sequentially,
 * ReadAt seeks and then appends, and KeepTail trims a buffer to its last bytes.
 */
#include "reference/it8_file.h"

#include <sys/types.h>

#include "base/regular_file.h"

namespace tqx::engine::it8 {

File::~File() {
    if (file_ != nullptr) std::fclose(file_);
}

bool File::Open(const std::string& path) {
    file_ = base::OpenRegularFile(path);
    position_ = 0;
    atEnd_ = false;
    return file_ != nullptr;
}

size_t File::Append(std::string& buffer, size_t size) {
    if (file_ == nullptr || atEnd_) return 0;
    const size_t old = buffer.size();
    buffer.resize(old + size);
    const size_t got = std::fread(buffer.data() + old, 1, size, file_);
    buffer.resize(old + got);
    position_ += static_cast<int64_t>(got);
    // Once set, Append returns 0 until a ReadAt clears the flag.
    if (got < size) atEnd_ = true;
    return got;
}

size_t File::ReadAt(int64_t offset, std::string& buffer, size_t size) {
    buffer.clear();
    // A negative offset or a failed seek marks the end, so readers stop instead of reading from a
    // stale position.
    if (file_ == nullptr || offset < 0 || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        atEnd_ = true;
        return 0;
    }
    position_ = offset;
    atEnd_ = false;
    return Append(buffer, size);
}

void KeepTail(std::string& buffer, size_t count) {
    if (buffer.size() > count) buffer.erase(0, buffer.size() - count);
}

}  // namespace tqx::engine::it8
