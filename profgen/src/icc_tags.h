// Builds the bytes of the profile header and of each tag, type signature
// and reserved word included, each exactly its fixed size.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "icc_writer.h"

namespace profgen {

using TagBytes = std::vector<uint8_t>;

// The 128 header bytes with the size field still at the start of the tag
// data (252); created is stamped as UTC.
TagBytes BuildHeader(const ProfileContent& content, std::time_t created);

TagBytes BuildDescTag(const char* description);
TagBytes BuildCprtTag();
TagBytes BuildWhitePointTag();
// rXYZ, gXYZ or bXYZ: column channel (0 R, 1 G, 2 B) of the colorant matrix.
TagBytes BuildColorantTag(const double* colorant, int channel);
TagBytes BuildCurveTag(const double* curve);
TagBytes BuildLutTag(const ProfileContent& content);

}  // namespace profgen
