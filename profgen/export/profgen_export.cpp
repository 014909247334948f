// The library's one export.
#include "profgen.h"

extern "C" __attribute__((visibility("default"))) int32_t VtxCreatInputProfile(
    const char* path, PatchMeasurement* measurements, const PatchReference* references, int32_t count,
    int32_t modelId, int32_t film, const char* description, BuildOptions options) {
    (void)path; (void)measurements; (void)references; (void)count; (void)modelId; (void)film;
    (void)description; (void)options;
    return 0;
}
