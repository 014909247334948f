// The rule that makes a profile file one of the installed input profiles of a
// scanner and media: the marking this program's builder writes into every
// profile (the rule in words is in vtxcms.h).
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <optional>

namespace vtxcms {

struct InputProfileKey {
    uint32_t deviceModel;  // model code x 65536 + model variant
    uint32_t media;        // kMediaReflective or kMediaFilm
};

// The key of the program's enumeration call; none for a media index that
// names no media.
std::optional<InputProfileKey> KeyForScanner(uint16_t modelCode, uint16_t modelVariant, int32_t mediaIndex);

bool IsInstalledInputProfile(cmsHPROFILE profile, const InputProfileKey& key);

}  // namespace vtxcms
