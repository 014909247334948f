// Lists the installed input profiles of one scanner and media in the colour
// directory, as the records the program receives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "input_profile_rule.h"

namespace vtxcms {

// The records (kRecordSize bytes each, sorted by path) of every matching
// profile directly in directory. A directory that cannot be read lists
// nothing, or what was read before the failure.
std::vector<uint8_t> ListInputProfiles(const std::filesystem::path& directory, const InputProfileKey& key);

}  // namespace vtxcms
