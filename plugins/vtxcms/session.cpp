/*
 * Holds the state of the shared Session: the directory set at initialisation and the byte list of
 * records returned by the last enumeration, all changed under the one mutex.
 */
#include "session.h"

#include <system_error>

#include "colour_directory.h"
#include "vtxcms.h"

namespace vtxcms {

bool Session::Initialize(const char* directory) {
    if (!directory || !*directory) return false;
    std::error_code error;
    // Resolved before taking the lock; on failure the stored directory is left as it was.
    std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error) return false;
    const std::lock_guard lock(mutex_);
    directory_ = std::move(absolute);
    return true;
}

void Session::Terminate() {
    const std::lock_guard lock(mutex_);
    directory_.clear();
    // Swapping with an empty vector frees the storage, so any pointer handed out earlier is no
    // longer valid.
    std::vector<uint8_t>().swap(list_);
}

int32_t Session::EnumerateInputProfiles(const uint8_t** list, const std::optional<InputProfileKey>& key) {
    const std::lock_guard lock(mutex_);
    // Each call drops the previous list first, so a call without a key or directory returns 0 and
    // a null list.
    std::vector<uint8_t>().swap(list_);
    if (key && !directory_.empty()) list_ = ListInputProfiles(directory_, *key);
    const auto count = static_cast<int32_t>(list_.size() / kRecordSize);
    if (list) *list = count > 0 ? list_.data() : nullptr;
    return count;
}

Session& TheSession() {
    static Session session;
    return session;
}

}  // namespace vtxcms
