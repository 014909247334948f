/*
 * Answers questions about scanner model codes. It says which codes use the extended protocol,
 * which need the complete calibration, and which turn tall scans back. It also remaps codes of
 * 0xF0 and above through Scanner.map in the Windows folder. ReadSupportedModels collects the code
 * and variant of each valid .bin file in an edition's Scanners folder, and IsSupported checks a
 * device against that list during enumeration.
 */
#include "scanner/scanner_models.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "scanhost_protocol.h"
#include "base/settings_file.h"

namespace tqx::scanner {
namespace {

constexpr uint16_t kExtendedProtocolModels[4] = {0x0041, 0x0043, 0x0045, 0x0047};
constexpr uint16_t kRemapFrom = 0xF0;

// A mapped model code: decimal, or hexadecimal after "0x". A leading zero
// is no octal prefix ("074" is 74), as everywhere else the program reads a
// number from a profile file.
long MappedCode(std::string_view value) {
    int base = 10;
    // The prefix counts only with at least one digit after it. "0x" alone is read as decimal,
    // fails, and gives 0.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
        base = 16;
    }
    long code = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), code, base);
    // Trailing text is ignored, so "12abc" gives 12. An unparsable value or one out of range gives
    // 0.
    return error == std::errc() ? code : 0;
}

}  // namespace

bool IsExtendedProtocolModel(uint16_t modelCode) {
    for (uint16_t code : kExtendedProtocolModels)
        if (code == modelCode) return true;
    return false;
}

bool TurnsTallScansBack(uint16_t modelCode, int mediaIndex, bool kodakTarget) {
    // Only the second media index, and only without a Kodak target.
    return modelCode == kReversedRotationModel && mediaIndex == 1 && !kodakTarget;
}

bool IsCalibrationModel(uint16_t modelCode, uint16_t modelVariant, bool newDriverGeneration) {
    if (modelCode != kCalibrationModel) return false;
    // The old generation accepts any variant; the new one needs the calibration variant.
    return !newDriverGeneration || modelVariant == kCalibrationModelVariant;
}

int BitsPerChannelFromCapability(uint16_t depthWord) { return scanhost::DeepestBits(depthWord); }

uint16_t RemapModelCode(uint16_t modelCode, const std::filesystem::path& windowsFolder) {
    if (modelCode < kRemapFrom) return modelCode;
    char key[16];
    // The key is lower-case hex without a prefix, so 0xF3 looks up "f3".
    std::snprintf(key, sizeof key, "%x", modelCode);
    std::string value = base::ReadProfileString(windowsFolder / "Scanner.map", "Scanner", key);
    const long mapped = MappedCode(value);
    // A missing entry reads as 0 and keeps the original code, as does a value outside 1 to 0xFFFF.
    return mapped > 0 && mapped <= 0xFFFF ? static_cast<uint16_t>(mapped) : modelCode;
}

std::vector<SupportedModel> ReadSupportedModels(const std::filesystem::path& driverFolder) {
    std::vector<SupportedModel> models;
    std::error_code ec;
    // The error_code form turns a missing folder into an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(driverFolder / "Scanners", ec)) {
        if (entry.path().extension() != ".bin") continue;
        char data[scanhost::kScannerFileName] = {};
        std::ifstream in(entry.path(), std::ios::binary);
        // Files shorter than the header are skipped.
        if (!in.read(data, sizeof data)) continue;
        if (std::memcmp(data, scanhost::kScannerFileMagic, sizeof scanhost::kScannerFileMagic) != 0) continue;
        models.push_back({scanhost::Get<uint16_t>(data, scanhost::kScannerFileCode),
                          scanhost::Get<uint16_t>(data, scanhost::kScannerFileVariant)});
    }
    return models;
}

bool IsSupported(const std::vector<SupportedModel>& models, uint16_t code, uint16_t variant,
                 bool newDriverGeneration) {
    for (const auto& m : models) {
        if (m.code != code) continue;
        // The old generation ignores variants. The new one needs an exact match or a file marked
        // kAnyVariant.
        if (!newDriverGeneration || m.variant == scanhost::kAnyVariant || m.variant == variant) return true;
    }
    return false;
}

}  // namespace tqx::scanner
