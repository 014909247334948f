#include "input_profile_rule.h"

#include "profgen_profile.h"
#include "vtxcms.h"

namespace vtxcms {
namespace {

namespace icc = profgen::icc;

constexpr uint32_t Signature(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

bool HasBuilderMarking(cmsHPROFILE profile) {
    return cmsGetDeviceClass(profile) == Signature(icc::kDeviceClass) &&
           cmsGetColorSpace(profile) == Signature(icc::kColourSpace) &&
           cmsGetHeaderManufacturer(profile) == Signature(icc::kMaker) &&
           cmsGetHeaderCreator(profile) == Signature(icc::kMaker);
}

// Every tag the builder writes. LittleCMS leaves a tag that reaches past the
// end of the file out of the tag table, so a cut-off copy lacks at least the
// last of them.
bool HasBuilderTags(cmsHPROFILE profile) {
    for (const char* tag : icc::kTagSignatures)
        if (!cmsIsTag(profile, static_cast<cmsTagSignature>(Signature(tag)))) return false;
    return true;
}

}  // namespace

std::optional<InputProfileKey> KeyForScanner(uint16_t modelCode, uint16_t modelVariant, int32_t mediaIndex) {
    if (mediaIndex != 0 && mediaIndex != 1) return std::nullopt;
    return InputProfileKey{static_cast<uint32_t>(modelCode) << 16 | modelVariant,
                           mediaIndex == 0 ? kMediaReflective : kMediaFilm};
}

bool IsInstalledInputProfile(cmsHPROFILE profile, const InputProfileKey& key) {
    cmsUInt64Number attributes = 0;
    cmsGetHeaderAttributes(profile, &attributes);
    return HasBuilderMarking(profile) && cmsGetHeaderModel(profile) == key.deviceModel &&
           static_cast<uint32_t>(attributes) == key.media && HasBuilderTags(profile);
}

}  // namespace vtxcms
