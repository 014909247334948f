/*
 * Reads the registry keys of the four driver editions and decides which are usable and where each
 * is installed. Alpha needs a Version value of at least 6.51, and from 7.5 it also sets
 * newDriverGeneration. Beta needs a version-named subkey of at least 6.7. Delta is usable only if
 * the Epsilon key opens too. A usable edition also needs a non-empty InstallPath shorter than
 * kInstallPathBytes. DriverEditions then supplies those paths as the folders to search.
 */
#include "scanner/driver_editions.h"

#include <cctype>
#include <charconv>

namespace tqx::scanner {
namespace {

constexpr const char* kKeys[kEditionCount] = {
    "Software\\Veltrano\\Opticap Alpha",
    "Software\\Veltrano\\Opticap Beta",
    "Software\\Veltrano\\Opticap Gamma",
    "Software\\Veltrano\\Opticap Delta",
};
constexpr const char* kFolderNames[kEditionCount] = {"Opticap Alpha", "Opticap Beta", "Opticap Gamma",
                                                     "Opticap Delta"};
constexpr const char* kEpsilonKey = "Software\\Veltrano\\Opticap Epsilon";

constexpr double kAlphaMinimumVersion = 6.51;
constexpr double kNewGenerationVersion = 7.5;
constexpr double kBetaMinimumVersion = 6.7;
// Versions are compared as decimal numbers read from text; a small margin
// keeps "6.51" from reading as 6.5099999.
constexpr double kVersionEpsilon = 1e-9;

// The number at the start of the text, with a decimal point whatever the
// locale (the desktop program runs in the environment's); 0 when there is none.
double VersionNumber(const std::string& text) {
    double version = 0.0;
    // from_chars always reads '.' as the decimal point and stops at the first character it cannot
    // use. "6.51 beta" gives 6.51, and "beta" leaves 0.0.
    std::from_chars(text.data(), text.data() + text.size(), version);
    return version;
}

// For example, 6.51 read back as 6.50999999 still passes against 6.51 because of the margin.
bool AtLeast(double version, double minimum) { return version + kVersionEpsilon >= minimum; }

// Beta names its version by a subkey: the first whose name begins with a
// digit decides.
bool BetaUsable(const base::Registry& registry) {
    // Names that do not start with a digit are skipped. The first digit name decides, even when a
    // later one is higher: "6.5" before "7.0" makes Beta unusable.
    for (const auto& name : registry.SubkeyNames(kKeys[kEditionBeta]))
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
            return AtLeast(VersionNumber(name), kBetaMinimumVersion);
    return false;
}

}  // namespace

// An edition outside the range yields an empty key.
const char* EditionKey(int edition) { return edition >= 0 && edition < kEditionCount ? kKeys[edition] : ""; }

const char* EditionFolderName(int edition) {
    return edition >= 0 && edition < kEditionCount ? kFolderNames[edition] : "";
}

std::vector<std::filesystem::path> DriverEditions::KnownFolders() const {
    std::vector<std::filesystem::path> folders;
    for (const auto& path : installPath)
        if (!path.empty()) folders.push_back(path);
    return folders;
}

std::filesystem::path DriverEditions::TonalFolderFor(int edition) const {
    // Beta to Delta use their own path. Alpha and any other value fall back to Alpha's path, which
    // is empty when Alpha is not usable.
    if (edition >= kEditionBeta && edition <= kEditionDelta) return installPath[static_cast<size_t>(edition)];
    return installPath[kEditionAlpha];
}

DriverEditions ReadDriverEditions(const base::Registry& registry) {
    DriverEditions editions;
    for (int e = 0; e < kEditionCount; ++e) {
        if (!registry.KeyOpens(kKeys[e])) continue;
        bool usable = true;
        if (e == kEditionAlpha) {
            std::string text = registry.Value(kKeys[e], "Version").value_or("");
            // Version text of kVersionBytes or more counts as version 0, which leaves Alpha
            // unusable.
            double version = text.size() < kVersionBytes ? VersionNumber(text) : 0.0;
            usable = AtLeast(version, kAlphaMinimumVersion);
            // Only Alpha's version sets the generation, and only when Alpha itself is usable.
            editions.newDriverGeneration = usable && AtLeast(version, kNewGenerationVersion);
        } else if (e == kEditionBeta) {
            usable = BetaUsable(registry);
        } else if (e == kEditionDelta) {
            usable = registry.KeyOpens(kEpsilonKey);
        }
        std::string path = registry.Value(kKeys[e], "InstallPath").value_or("");
        // A key that opens but has no usable InstallPath still makes the edition unusable.
        editions.usable[static_cast<size_t>(e)] = usable && !path.empty() && path.size() < kInstallPathBytes;
        // Unusable editions keep an empty path, which KnownFolders skips.
        if (editions.usable[static_cast<size_t>(e)]) editions.installPath[static_cast<size_t>(e)] = path;
    }
    return editions;
}

}  // namespace tqx::scanner
