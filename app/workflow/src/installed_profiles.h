// The names of the input profiles the colour-matching library has installed
// for a scanner and media (its records, as the plugin interface lays them
// out in vtxcms.h, hold the profile's full path); the save dialog offers
// their file names without folder and extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vtxcms.h"

namespace tqx::workflow {

inline constexpr size_t kProfileRecordSize = vtxcms::kRecordSize;
inline constexpr size_t kProfileRecordPathOffset = vtxcms::kRecPath;

// The text of one record's path: up to its terminating zero, never past the
// record's end.
std::string RecordPath(const uint8_t* record);

// "/usr/share/icc/Flatbed.icm" -> "Flatbed": the part after the last folder
// separator ("/", or "\" in a path of the other platform) and before its
// last ".".
std::string ProfileTitle(const std::string& path);

// The titles of count records, sorted as the dialog's list sorts them
// (without regard to case). Nothing for no records or a null list.
std::vector<std::string> InstalledProfileNames(const uint8_t* records, int count);
// The same for the profiles' paths as the application core lists them.
std::vector<std::string> InstalledProfileNames(const std::vector<std::string>& paths);

}  // namespace tqx::workflow
