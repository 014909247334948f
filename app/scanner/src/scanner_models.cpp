#include "scanner/scanner_models.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "scanhost_protocol.h"
#include "base/settings_file.h"

namespace tqx {
namespace {

constexpr uint16_t kExtendedProtocolModels[4] = {0x0041, 0x0043, 0x0045, 0x0047};
constexpr uint16_t kRemapFrom = 0xF0;

}  // namespace

bool IsExtendedProtocolModel(uint16_t modelCode) {
    for (uint16_t code : kExtendedProtocolModels)
        if (code == modelCode) return true;
    return false;
}

bool TurnsTallScansBack(uint16_t modelCode, int mediaIndex, bool kodakTarget) {
    return modelCode == kReversedRotationModel && mediaIndex == 1 && !kodakTarget;
}

bool IsCalibrationModel(uint16_t modelCode, uint16_t modelVariant, bool newDriverGeneration) {
    if (modelCode != kCalibrationModel) return false;
    return !newDriverGeneration || modelVariant == kCalibrationModelVariant;
}

int BitsPerChannelFromCapability(uint16_t depthWord) { return scanhost::DeepestBits(depthWord); }

uint16_t RemapModelCode(uint16_t modelCode, const std::filesystem::path& windowsFolder) {
    if (modelCode < kRemapFrom) return modelCode;
    char key[16];
    std::snprintf(key, sizeof key, "%x", modelCode);
    std::string value = ReadProfileString(windowsFolder / "Scanner.map", "Scanner", key);
    long mapped = std::strtol(value.c_str(), nullptr, 0);  // profile integers: decimal or 0x hex
    return mapped > 0 && mapped <= 0xFFFF ? static_cast<uint16_t>(mapped) : modelCode;
}

std::vector<SupportedModel> ReadSupportedModels(const std::filesystem::path& driverFolder) {
    std::vector<SupportedModel> models;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(driverFolder / "Scanners", ec)) {
        if (entry.path().extension() != ".bin") continue;
        char data[scanhost::kScannerFileName] = {};
        std::ifstream in(entry.path(), std::ios::binary);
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
        if (!newDriverGeneration || m.variant == scanhost::kAnyVariant || m.variant == variant) return true;
    }
    return false;
}

}  // namespace tqx
