// The fixed layout of every profile this library writes: header fields, the
// tag table and the tag sizes. All offsets are absolute file offsets unless
// named as tag offsets. The values readers recognise the profiles by (the
// header's signatures, the tags) are in the public profgen_profile.h.
#pragma once

#include <cstdint>

#include "profgen_profile.h"

namespace profgen::icc {

inline constexpr uint32_t kHeaderSize = 128;
inline constexpr uint32_t kTagCountOffset = 128;
inline constexpr uint32_t kTagTableOffset = 132;
inline constexpr uint32_t kTagEntrySize = 12;
inline constexpr uint32_t kFirstTagData = kTagTableOffset + kTagCount * kTagEntrySize;  // 252
inline constexpr uint32_t kProfileSize = 243906;

// Header offsets.
inline constexpr uint32_t kSizeField = 0;
inline constexpr uint32_t kCmmField = 4;
inline constexpr uint32_t kVersionField = 8;
inline constexpr uint32_t kClassField = 12;
inline constexpr uint32_t kColourSpaceField = 16;
inline constexpr uint32_t kConnectionSpaceField = 20;
inline constexpr uint32_t kDateField = 24;  // six uInt16: year, month, day, h, min, s (UTC)
inline constexpr uint32_t kDateSize = 12;
inline constexpr uint32_t kMagicField = 36;
inline constexpr uint32_t kPlatformField = 40;
inline constexpr uint32_t kFlagsField = 44;
inline constexpr uint32_t kManufacturerField = 48;
inline constexpr uint32_t kModelField = 52;
inline constexpr uint32_t kAttributesHighField = 56;
inline constexpr uint32_t kAttributesLowField = 60;
inline constexpr uint32_t kIntentField = 64;
inline constexpr uint32_t kIlluminantField = 68;
inline constexpr uint32_t kCreatorField = 80;

inline constexpr const char* kMagic = "acsp";

// D50 as the ICC connection space defines it, Z = 0.8249: the illuminant
// and the media white point of every profile. The reference files and the
// drivers' colour file state D50 as Z = 0.8251; that value belongs to the
// program's reference data, not to the profile.
inline constexpr double kD50[3] = {0.9642, 1.0, 0.8249};

// Every tag body starts with its type signature and four zero bytes.
inline constexpr uint32_t kTagTypeHeader = 8;

// desc (textDescriptionType) tag offsets.
inline constexpr uint32_t kDescAsciiCount = 8;
inline constexpr uint32_t kDescAsciiText = 12;
inline constexpr uint32_t kDescTextLength = 36;

// cprt (textType): the text, zero-terminated and zero-padded.
inline constexpr const char* kCopyright = "Copyright (c) Veltrano. Scanner input profile.";

// curv (curveType) and mft2 (lut16Type) geometry.
inline constexpr uint32_t kCurveCountOffset = 8;
inline constexpr uint32_t kCurveDataOffset = 12;
inline constexpr uint32_t kCurveEntries = 256;
inline constexpr uint32_t kLutInputChannelsOffset = 8;
inline constexpr uint32_t kLutMatrixOffset = 12;
inline constexpr uint32_t kLutInputEntriesOffset = 48;
inline constexpr uint32_t kLutOutputEntriesOffset = 50;
inline constexpr uint32_t kLutInputTablesOffset = 52;
inline constexpr uint32_t kLutGridPoints = 33;
inline constexpr uint32_t kLutOutputEntries = 4096;
inline constexpr uint32_t kLutClutOffset = kLutInputTablesOffset + 3 * kCurveEntries * 2;              // 1588
inline constexpr uint32_t kLutClutSize = kLutGridPoints * kLutGridPoints * kLutGridPoints * 3 * 2;      // 215622
inline constexpr uint32_t kLutOutputTablesOffset = kLutClutOffset + kLutClutSize;                        // 217210

inline constexpr uint32_t kDescSize = 126;
inline constexpr uint32_t kCprtSize = 88;
inline constexpr uint32_t kXyzSize = 20;
inline constexpr uint32_t kCurveSize = kCurveDataOffset + kCurveEntries * 2;                             // 524
inline constexpr uint32_t kLutSize = kLutOutputTablesOffset + 3 * kLutOutputEntries * 2;                 // 241786

static_assert(kCurveSize == 524 && kLutSize == 241786 && kLutClutOffset == 1588);

}  // namespace profgen::icc
