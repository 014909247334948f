// The colour-matching library libVtxCMS1.so as the program binds it: all of
// its seventeen entry points must be there, three of them are called.
#pragma once

#include <array>
#include <cstdint>

namespace tqx {

extern "C" {
typedef int32_t (*CmInitializeFn)(const char* colourDirectory, int32_t flags);
typedef void (*CmTerminateFn)(void);
typedef int32_t (*CmEnumInputProfileFn)(const uint8_t** list, int32_t reserved, uint16_t modelCode,
                                        uint16_t modelVariant, int32_t reserved2, int32_t mediaIndex);
}

// In the order they are taken.
inline constexpr std::array<const char*, 17> kColourMatchingEntryNames = {
    "CM_Initialize",          "CM_Terminate",           "CM_InitThread",         "CM_TermThread",
    "CM_EnumInputProfile",    "CM_EnumDisplayProfile",  "CM_EnumRGBOutputProfile", "CM_EnumCMYKOutputProfile",
    "CM_SetInputProfile",     "CM_SetDisplayProfile",   "CM_SetRGBOutputProfile", "CM_SetCMYKOutputProfile",
    "CM_SetProofProfile",     "CM_GetProfileInfo",      "CM_Start",              "CM_Continue",
    "CM_Finish",
};

// The records CM_EnumInputProfile lists: 448 bytes each, the profile's full
// path as NUL-terminated text at byte 192.
inline constexpr size_t kProfileRecordSize = 448;
inline constexpr size_t kProfileRecordPath = 192;

struct ColourMatchingEntries {
    CmInitializeFn initialize = nullptr;
    CmTerminateFn terminate = nullptr;
    CmEnumInputProfileFn enumInputProfile = nullptr;
};

}  // namespace tqx
