// The scanner maker's driver editions found in the registry: their install
// folders, which of them are usable, and whether edition Alpha is of the
// newer driver generation.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/registry.h"
#include "engine/tonal/tonal_files.h"

namespace tqx::scanner {

enum Edition { kEditionAlpha = 0, kEditionBeta = 1, kEditionGamma = 2, kEditionDelta = 3 };
inline constexpr int kEditionCount = 4;
static_assert(size_t{kEditionCount} == engine::kEditionFolderLimit, "every edition receives the calibration files");

struct DriverEditions {
    // InstallPath of each edition; empty when the edition is not usable.
    std::array<std::filesystem::path, kEditionCount> installPath;
    std::array<bool, kEditionCount> usable{};
    bool newDriverGeneration = false;  // Alpha's Version is 7.5 or more

    // The folder whose DCT/ receives the tonal files of a scanner of the
    // edition: that of Beta, Gamma or Delta for their scanners, else Alpha's.
    std::filesystem::path TonalFolderFor(int edition) const;

    // The install folders of the usable editions, in edition order.
    std::vector<std::filesystem::path> KnownFolders() const;
};

// The registry's value buffers: longer values do not fit and are not read,
// so the edition is not usable rather than pointed at a cut path.
inline constexpr size_t kInstallPathBytes = 260;
inline constexpr size_t kVersionBytes = 16;

DriverEditions ReadDriverEditions(const base::Registry& registry);

// The registry keys of the editions, and their folder names in an install
// ("Opticap Alpha"...).
const char* EditionKey(int edition);
const char* EditionFolderName(int edition);

}  // namespace tqx::scanner
