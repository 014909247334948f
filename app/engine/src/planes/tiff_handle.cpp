/*
 * Opens a TIFF through libtiff with options set for this one open. Errors go to CollectError,
 * which keeps only the first message in the caller's TiffMessages. Warnings are dropped, and any
 * single allocation is capped by the plane byte limit. TiffReason then appends that first error to
 * a description of the failure. The messages object is libtiff's handler data for this handle, so
 * it has to outlive the handle.
 */
#include "engine/planes/tiff_handle.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace tqx::engine {
namespace {

int CollectError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<TiffMessages*>(userData);
    if (messages->firstError.empty()) {
        char text[512];
        // vsnprintf cuts a long message to 511 characters plus the terminator.
        std::vsnprintf(text, sizeof text, format, args);
        messages->firstError = module ? std::string(module) + ": " + text : std::string(text);
    }
    // Returning 1 tells libtiff the message was handled, so its global handler is not called as
    // well.
    return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle OpenTiff(const std::filesystem::path& path, const char* mode, const ImageLimits& limits,
                    TiffMessages& messages) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        return nullptr;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, CollectError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    // tmsize_t is signed: a limit above its maximum is clamped here so it does not wrap negative.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(std::min<uint64_t>(
                                                     limits.maxPlaneBytes, std::numeric_limits<tmsize_t>::max())));
    TIFF* tiff = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
    // A failed open yields an empty handle, and its reason is left in messages.
    return TiffHandle(tiff);
}

std::string TiffReason(const std::string& what, const TiffMessages& messages) {
    return messages.firstError.empty() ? what : what + " (" + messages.firstError + ")";
}

}  // namespace tqx::engine
