// The library's one export. Everything else in the library is hidden.
#include "profgen.h"
#include "profile_builder.h"

extern "C" __attribute__((visibility("default"))) int32_t VtxCreatInputProfile(
    const char* path, PatchMeasurement* measurements, const PatchReference* references, int32_t count,
    int32_t modelId, int32_t film, const char* description, BuildOptions options) {
    // Nothing may leave the library as an exception: an allocation failure
    // is simply a call that did not write its profile.
    try {
        return profgen::CreateInputProfile(path, measurements, references, count, modelId, film, description,
                                           options);
    } catch (...) {
        return 0;
    }
}
