/*
 * Hooks that libpng calls: an error keeps only the first message in the PngError set as the error
 * pointer and jumps back through png_longjmp, a warning is dropped, and a probe reports the host
 * byte order.
 */
#include "engine/planes/png_support.h"

#include <cstdint>
#include <cstring>

namespace tqx::engine {

void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    if (error && error->text[0] == '\0') {
        std::snprintf(error->text, sizeof error->text, "%s", message ? message : "unknown PNG error");
    }
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool IsLittleEndianHost() {
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

}  // namespace tqx::engine
