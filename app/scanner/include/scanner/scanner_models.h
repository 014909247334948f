// Configuration values of the scanner models that the program treats
// specially, and the identity rules of a scanner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scanhost_protocol.h"

namespace tqx::scanner {

// The models that start scans with the extended protocol (command 200).
bool IsExtendedProtocolModel(uint16_t modelCode);

// The one model whose tall scans are turned by 270 degrees instead of 90:
// those of film (the second entry of the Media menu) of a target that is
// not Kodak's.
inline constexpr uint16_t kReversedRotationModel = 0x0052;
bool TurnsTallScansBack(uint16_t modelCode, int mediaIndex, bool kodakTarget);

// The model that needs the complete calibration, and its identity under the
// newer driver generation.
inline constexpr uint16_t kCalibrationModel = 0x0047;
inline constexpr uint16_t kCalibrationModelVariant = 0x0002;
bool IsCalibrationModel(uint16_t modelCode, uint16_t modelVariant, bool newDriverGeneration);

// The generic scanner: every device of the scanner manager over SANE. It
// belongs to no curve family, so the builder takes its fall-back curves, and
// it is none of the models above.
inline constexpr uint16_t kGenericScannerModel = scanhost::kGenericModelCode;
inline constexpr uint16_t kGenericScannerVariant = scanhost::kGenericModelVariant;

// The deepest depth a scanner offers, from its depth capability word.
int BitsPerChannelFromCapability(uint16_t depthWord);

// A model code of 0xF0 or above is remapped through the "Scanner.map" file
// of the given folder: section "Scanner", key the code in lower-case hex, a
// non-zero value replaces the code. Without the file the code stays.
uint16_t RemapModelCode(uint16_t modelCode, const std::filesystem::path& windowsFolder);

// A supported model named by a scanner file of an edition.
struct SupportedModel {
    uint16_t code;
    uint16_t variant;  // scanhost::kAnyVariant for every variant
};

// The models named by "<driverFolder>/Scanners/*.bin"; unreadable files are
// skipped.
std::vector<SupportedModel> ReadSupportedModels(const std::filesystem::path& driverFolder);

bool IsSupported(const std::vector<SupportedModel>& models, uint16_t code, uint16_t variant,
                 bool newDriverGeneration);

}  // namespace tqx::scanner
