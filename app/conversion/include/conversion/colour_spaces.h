// The colour spaces a scan can be converted to by name, and their profiles:
// sRGB as LittleCMS defines it, the others built from their published
// primaries, white point and tone curve.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqx::conversion {

enum class BuiltInSpace { sRGB, AdobeRGB, ProPhoto, Lab };

// "sRGB", "AdobeRGB", "ProPhoto" or "Lab" (any case); nothing for other names.
std::optional<BuiltInSpace> ParseBuiltInSpace(const std::string& name);

const char* SpaceName(BuiltInSpace space);

// The space's ICC profile as LittleCMS writes it: the bytes that are embedded
// in a converted file and that the conversion itself uses. Empty only when
// LittleCMS cannot make it.
std::vector<uint8_t> BuiltInProfile(BuiltInSpace space);

}  // namespace tqx::conversion
