#include "workflow/profile_header_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace tqx::workflow {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool Signature(const uint8_t* header, size_t offset, const char* expected) {
    return std::memcmp(header + offset, expected, 4) == 0;
}

// The profiles this program writes carry the builder's model identifier,
// code x 65536 + variant; under the older generation that differs from the
// identification above, and a profile of this very scanner would be refused.
bool DeviceModelMatches(uint32_t model, const ProfileOwner& owner) {
    return model == OwnerDeviceModel(owner) || model == static_cast<uint32_t>(owner.scanner.ModelId());
}

}  // namespace

uint32_t OwnerDeviceModel(const ProfileOwner& owner) {
    const engine::ScannerIdentity& s = owner.scanner;
    if (owner.twoModes && !s.newDriverGeneration) return (s.modelCode & 0xFFu) + 256u * uint32_t(owner.mode);
    if (s.newDriverGeneration) return static_cast<uint32_t>(s.ModelId());
    return s.modelCode;
}

HeaderVerdict CheckProfileHeader(const uint8_t* header, size_t size, const ProfileOwner& owner) {
    using namespace icc_header;
    if (!header || size < kSize) return HeaderVerdict::Unreadable;
    const bool scannerRgb =
        Signature(header, kDeviceClass, kScannerClass) && Signature(header, kColourSpace, kRgbSpace);
    const bool sameMedia = BigEndian32(header + kAttributesLow) == (owner.film ? 1u : 0u);
    if (!scannerRgb || !sameMedia || !DeviceModelMatches(BigEndian32(header + kDeviceModel), owner))
        return HeaderVerdict::OtherDevice;
    return HeaderVerdict::SameDevice;
}

HeaderVerdict CheckProfileFile(const std::filesystem::path& file, const ProfileOwner& owner) {
    // Only a plain file is read: a pipe or a device of that name would hang
    // the dialog.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return HeaderVerdict::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return HeaderVerdict::Unreadable;
    std::array<uint8_t, icc_header::kSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    return CheckProfileHeader(header.data(), got, owner);
}

}  // namespace tqx::workflow
