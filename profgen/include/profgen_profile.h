// The profile every call of VtxCreatInputProfile writes, as a reader outside
// the library recognises it: the values of its header's fixed fields and the
// tags it carries, in table order. The library's writer takes them from here,
// so the writer and those who look for its profiles cannot drift apart.
#pragma once

#include <cstdint>

namespace profgen::icc {

inline constexpr const char* kCmm = "VTXC";
inline constexpr uint32_t kVersion = 0x02000000;  // ICC version 2
inline constexpr const char* kDeviceClass = "scnr";
inline constexpr const char* kColourSpace = "RGB ";
inline constexpr const char* kConnectionSpace = "Lab ";
inline constexpr const char* kPlatform = "MSFT";
inline constexpr const char* kMaker = "VLTO";  // the device manufacturer and the profile creator

inline constexpr uint32_t kTagCount = 10;
inline constexpr const char* kTagSignatures[kTagCount] = {"desc", "cprt", "wtpt", "rXYZ", "gXYZ",
                                                          "bXYZ", "rTRC", "gTRC", "bTRC", "A2B0"};

}  // namespace profgen::icc
