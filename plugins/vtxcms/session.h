// What one loaded copy of the library remembers between calls: the colour
// directory given at initialisation and the last list handed out. One mutex
// guards both, so calls from several threads take turns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "input_profile_rule.h"

namespace vtxcms {

class Session {
public:
    // False, and nothing changed, when directory is null or empty.
    bool Initialize(const char* directory);
    // Forgets the directory and releases the list.
    void Terminate();
    // Replaces the list by the profiles matching key (none without a key or
    // before initialisation) and returns their count; *list points at them,
    // or is null when there are none.
    int32_t EnumerateInputProfiles(const uint8_t** list, const std::optional<InputProfileKey>& key);

private:
    std::mutex mutex_;
    std::filesystem::path directory_;
    std::vector<uint8_t> list_;
};

// The one session of this loaded library.
Session& TheSession();

}  // namespace vtxcms
