// Names and folders of the tonal calibration files that the scanner drivers
// read: the tone file "SM....DCT", the colour file "sm....cp", the edition's
// "DCT" folder they are written to and the "Dct" folders they are copied to.
#pragma once

#include <filesystem>
#include <string>

#include "engine/creation/profile_creation.h"

namespace tqx::engine {

// "SM" + identity + "R" or "T" + ".DCT"; the identity is "%04X_%04X" under
// the newer driver generation, else "%02X" below 256 and "%03X" above.
std::string ToneFileName(const ScannerIdentity& scanner, bool film);

// Which film or document holder the scan used, for scanners with several.
struct HolderChoice {
    bool severalHolders = false;
    int index = 0;
};

std::string ColourFileName(const ScannerIdentity& scanner, bool film, HolderChoice holder);

// <edition>/DCT: where the files are written.
std::filesystem::path ToneFolder(const std::filesystem::path& editionFolder);

// <edition>/Dct: where every edition's drivers look for them.
std::filesystem::path DistributionFolder(const std::filesystem::path& editionFolder);

}  // namespace tqx::engine
