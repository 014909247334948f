// The 17 exports of libVtxCMS1.so. Only the enumeration of installed input
// profiles does real work; the rest answer so that a caller sees that
// nothing was done. No exception leaves the library: a failure that throws
// (out of memory) answers like any other failure.
#include <string>

#include "profile_file.h"
#include "profile_record.h"
#include "session.h"
#include "vtxcms.h"

#define VTXCMS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t NoProfiles(const uint8_t** list) {
    if (list) *list = nullptr;
    return 0;
}

}  // namespace

VTXCMS_EXPORT int32_t CM_Initialize(const char* colourDirectory, int32_t /*flags*/) {
    try {
        return vtxcms::TheSession().Initialize(colourDirectory) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VTXCMS_EXPORT void CM_Terminate(void) {
    try {
        vtxcms::TheSession().Terminate();
    } catch (...) {
    }
}

VTXCMS_EXPORT int32_t CM_InitThread(void) { return 1; }

VTXCMS_EXPORT void CM_TermThread(void) {}

VTXCMS_EXPORT int32_t CM_EnumInputProfile(const uint8_t** list, int32_t /*reserved*/, uint16_t modelCode,
                                          uint16_t modelVariant, int32_t /*reserved2*/, int32_t mediaIndex) {
    try {
        return vtxcms::TheSession().EnumerateInputProfiles(
            list, vtxcms::KeyForScanner(modelCode, modelVariant, mediaIndex));
    } catch (...) {
        return NoProfiles(list);
    }
}

VTXCMS_EXPORT int32_t CM_EnumDisplayProfile(const uint8_t** list, int32_t /*reserved*/) { return NoProfiles(list); }

VTXCMS_EXPORT int32_t CM_EnumRGBOutputProfile(const uint8_t** list, int32_t /*reserved*/) { return NoProfiles(list); }

VTXCMS_EXPORT int32_t CM_EnumCMYKOutputProfile(const uint8_t** list, int32_t /*reserved*/) { return NoProfiles(list); }

VTXCMS_EXPORT int32_t CM_SetInputProfile(const char* /*path*/) { return 0; }

VTXCMS_EXPORT int32_t CM_SetDisplayProfile(const char* /*path*/) { return 0; }

VTXCMS_EXPORT int32_t CM_SetRGBOutputProfile(const char* /*path*/) { return 0; }

VTXCMS_EXPORT int32_t CM_SetCMYKOutputProfile(const char* /*path*/) { return 0; }

VTXCMS_EXPORT int32_t CM_SetProofProfile(const char* /*path*/) { return 0; }

VTXCMS_EXPORT int32_t CM_GetProfileInfo(const char* path, uint8_t* record) {
    if (!path || !record) return 0;
    try {
        const std::string text(path);
        if (!vtxcms::PathFitsRecord(text)) return 0;
        const vtxcms::ProfileReader reader;
        const vtxcms::Profile profile = reader.Open(text);
        if (!profile) return 0;
        vtxcms::FillRecord(profile.get(), text, record);
        return 1;
    } catch (...) {
        return 0;
    }
}

VTXCMS_EXPORT int32_t CM_Start(int32_t /*intent*/) { return 0; }

VTXCMS_EXPORT int32_t CM_Continue(const uint8_t* /*source*/, uint8_t* /*destination*/, int32_t /*pixels*/) {
    return 0;
}

VTXCMS_EXPORT void CM_Finish(void) {}
