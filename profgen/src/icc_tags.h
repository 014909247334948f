// Lays out the profile header and each tag, type signature and reserved
// word included, in the profile's image in memory. Every function writes
// into bytes that are zero and at least the piece's fixed size long, and
// leaves the zeros that the layout asks for untouched.
#pragma once

#include <cstdint>
#include <ctime>

#include "icc_writer.h"

namespace profgen {

// The 128 header bytes except the size field, which the writer fills in
// once the tags are laid out; created is stamped as UTC.
void PutHeader(uint8_t* at, const ProfileContent& content, std::time_t created);

void PutDescTag(uint8_t* at, const char* description);
void PutCprtTag(uint8_t* at);
void PutWhitePointTag(uint8_t* at);
// rXYZ, gXYZ or bXYZ: column channel (0 R, 1 G, 2 B) of the colorant matrix.
void PutColorantTag(uint8_t* at, const double* colorant, int channel);
void PutCurveTag(uint8_t* at, const double* curve);
void PutLutTag(uint8_t* at, const ProfileContent& content);

}  // namespace profgen
