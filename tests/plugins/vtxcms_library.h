// Opens the built libVtxCMS1.so through the program's loader and binds the
// entries the tests call, with the list of paths an enumeration returns.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/dynamic_library.h"
#include "vtxcms.h"

class VtxcmsLibrary {
public:
    VtxcmsLibrary() {
        if (!library.Open(TQX_VTXCMS_PATH)) return;
        initialize = library.Entry<CM_InitializeFn>("CM_Initialize");
        terminate = library.Entry<CM_TerminateFn>("CM_Terminate");
        enumerate = library.Entry<CM_EnumInputProfileFn>("CM_EnumInputProfile");
        profileInfo = library.Entry<CM_GetProfileInfoFn>("CM_GetProfileInfo");
    }
    bool Loaded() const { return initialize && terminate && enumerate && profileInfo; }

    // The paths of the records, in the order given, as the program's call
    // makes them.
    std::vector<std::string> Paths(uint16_t code, uint16_t variant, int32_t media) {
        const uint8_t* list = nullptr;
        const int32_t count = enumerate(&list, 0, code, variant, 0, media);
        return PathsOf(list, count);
    }
    static std::vector<std::string> PathsOf(const uint8_t* list, int32_t count) {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < count; ++i) {
            const char* field = reinterpret_cast<const char*>(list + i * vtxcms::kRecordSize + vtxcms::kRecPath);
            paths.emplace_back(field, strnlen(field, vtxcms::kRecPathSize));
        }
        return paths;
    }

    tqx::base::DynamicLibrary library;
    CM_InitializeFn initialize = nullptr;
    CM_TerminateFn terminate = nullptr;
    CM_EnumInputProfileFn enumerate = nullptr;
    CM_GetProfileInfoFn profileInfo = nullptr;
};
