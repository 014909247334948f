/*
 * Builds the file names the drivers look for, from the scanner's identity, film or reflective use
 * and holder choice. It also gives the folders under an edition folder where the files go.
 */
#include "engine/tonal/tonal_file_names.h"

#include <cstdio>

namespace tqx::engine {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

std::string ToneFileName(const ScannerIdentity& scanner, bool film) {
    std::string identity;
    if (scanner.newDriverGeneration)
        identity = scanner.CodeAndVariant();
    else
        identity = Format(scanner.modelCode < 256 ? "%02X" : "%03X", unsigned{scanner.modelCode});
    return "SM" + identity + (film ? "T" : "R") + ".DCT";
}

// The one-holder film name of the newer generation has two digits for the
// model code where the reflective one has four; drivers look for exactly
// these names.
std::string ColourFileName(const ScannerIdentity& scanner, bool film, HolderChoice holder) {
    const unsigned code = scanner.modelCode;
    const unsigned variant = scanner.modelVariant;
    const int index = holder.index;
    if (scanner.newDriverGeneration) {
        // With several holders, the holder index comes first as two decimal digits.
        if (holder.severalHolders)
            return Format("sm%02d", index) + scanner.CodeAndVariant() + (film ? "t.cp" : "r.cp");
        return film ? Format("sm%02X_%04Xt.cp", code, variant) : "sm" + scanner.CodeAndVariant() + "r.cp";
    }
    if (holder.severalHolders)
        return film ? Format("sm%02d%02Xt.cp", index, code) : Format("sm%02d%02Xr.cp", index, code);
    // The older generation with one holder uses the hex code alone: code 26, reflective, gives
    // "sm1Ar.cp".
    return film ? Format("sm%02Xt.cp", code) : Format("sm%02Xr.cp", code);
}

// ToneFolder and DistributionFolder differ only in letter case. On a file system that ignores
// case, they are one folder.
std::filesystem::path ToneFolder(const std::filesystem::path& editionFolder) { return editionFolder / "DCT"; }

std::filesystem::path DistributionFolder(const std::filesystem::path& editionFolder) {
    return editionFolder / "Dct";
}

}  // namespace tqx::engine
