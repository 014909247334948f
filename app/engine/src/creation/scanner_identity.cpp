/*
 * Formats a scanner's model identity as text. Scanners of the new driver generation give code and
 * variant as four uppercase hex digits each, and older ones give only the code in lowercase hex.
 */
#include "engine/creation/scanner_identity.h"

#include <cstdio>

namespace tqx::engine {

std::string ScannerIdentity::CodeAndVariant() const {
    char text[16];
    // Code 0x1A with variant 3 gives "001A_0003".
    std::snprintf(text, sizeof text, "%04X_%04X", unsigned{modelCode}, unsigned{modelVariant});
    return text;
}

std::string ScannerIdentity::Text() const {
    if (newDriverGeneration) return CodeAndVariant();
    char text[16];
    // Code 0x1A gives "1a".
    std::snprintf(text, sizeof text, "%x", unsigned{modelCode});
    return text;
}

}  // namespace tqx::engine
