// Whether an existing ICC profile may be replaced by the current scanner's
// profile: it must be a scanner RGB profile for the current media, made for
// the current scanner model (and optical mode). Read from the first 128
// bytes of the file; a file too short to hold a header is unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/creation/scanner_identity.h"

namespace tqx::workflow {

// The ICC header fields the test reads (big-endian, offsets from the start).
namespace icc_header {
inline constexpr size_t kSize = 128;
inline constexpr size_t kDeviceClass = 12;
inline constexpr size_t kColourSpace = 16;
inline constexpr size_t kDeviceModel = 52;
inline constexpr size_t kAttributesLow = 60;  // low 32 bits of the device attributes
inline constexpr const char* kScannerClass = "scnr";
inline constexpr const char* kRgbSpace = "RGB ";
}  // namespace icc_header

// The scanner and media the dialog saves for.
struct ProfileOwner {
    engine::ScannerIdentity scanner;
    bool twoModes = false;  // a scanner with two optical modes (older generation)
    int mode = 0;           // 0 or 1
    bool film = false;
};

// The device model a profile of this scanner carries: (code AND 255) + 256 x
// mode for a two-mode scanner of the older generation, code x 65536 +
// variant under the new generation, else the code.
uint32_t OwnerDeviceModel(const ProfileOwner& owner);

enum class HeaderVerdict {
    Unreadable,   // not opened, or shorter than a header: not a profile, message 2191
    OtherDevice,  // another class, colour space, media or scanner: message 2017
    SameDevice,   // may be replaced
};

HeaderVerdict CheckProfileHeader(const uint8_t* header, size_t size, const ProfileOwner& owner);
HeaderVerdict CheckProfileFile(const std::filesystem::path& file, const ProfileOwner& owner);

}  // namespace tqx::workflow
