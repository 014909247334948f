// Writes the library's 448-byte description of one profile (layout in
// vtxcms.h).
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <string>

namespace vtxcms {

// True when path fits the record's path field (with its terminating NUL).
bool PathFitsRecord(const std::string& path);

// Fills all kRecordSize bytes of record from the open profile; path must fit.
void FillRecord(cmsHPROFILE profile, const std::string& path, uint8_t* record);

}  // namespace vtxcms
