// The simulated devices of one scanner-manager copy, as its configuration
// file describes them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scanhost {

// Where the rendered target lies on the bed, in thousandths of an inch.
struct BedTarget {
    std::string referenceFile;  // a .Q60 file; relative names are looked up in <program>/Q60/
    int32_t left = 1000;
    int32_t top = 1500;
    int32_t width = 6000;       // from the upper-left to the upper-right mark
    double angleDegrees = 0.0;  // small clockwise rotation on the bed
};

// Faults a test can ask for; each ends the command with a negative status
// and a text for GetErrorMsg.
struct FaultConfig {
    int32_t failCommand = -1;   // command code that fails, -1 none
    int32_t failAfterCalls = 0; // how many calls of it succeed first
    int16_t failStatus = -5;
    int32_t shortReadAtLine = -1;  // the read that reaches this line delivers one line too few
};

// More resolutions than any scanner lists; the count crosses the plugin
// boundary in 16 bits, and the simulator never announces or copies more.
inline constexpr size_t kMaxResolutions = 256;

struct SimDevice {
    uint16_t modelCode = 0;
    uint16_t modelVariant = 0;
    std::string name;
    // As a real manager describes its device for the program's information
    // window: its name in the system that drives it and that system's name
    // of its vendor; empty when devices.ini gives none (or one too long for
    // its field of the device record).
    std::string systemName;
    std::string vendor;
    uint16_t bedWidth = 8500;   // thousandths of an inch
    uint16_t bedHeight = 11700;
    std::vector<uint16_t> resolutions{75, 100, 150, 200, 300, 600, 1200};  // at most kMaxResolutions
    bool anyResolution = false;
    uint16_t depthWord = 0x8000;
    bool reflective = true;
    bool transparency = true;
    bool adapterPresent = true;      // the transparency adapter is attached
    uint16_t holders = 1;
    uint16_t opticalModes = 1;
    std::array<uint16_t, 2> modeResolutions{1200, 2400};
    int32_t lampOnSeconds = 600;     // the lamp had been on this long when the library loaded
    int32_t lampTimeout = -1;
    bool calibrationModel = false;
    int32_t calibrationMillis = 300; // how long command 115 runs
    bool filmHolderFlag = false;     // command 114's answer
    bool extendedProtocol = false;
    bool hasCalibrationMode = true;  // command 15 answers 2/4 instead of -1010
    uint32_t noiseSeed = 1;
    double noise = 0.002;            // standard deviation, fraction of full scale
    BedTarget target;
};

struct SimConfig {
    std::vector<SimDevice> devices;  // at most 7, in device-id order
    FaultConfig faults;
    std::filesystem::path q60Folder; // where relative reference file names are found
    std::string error;               // why the file was refused; empty when it was read
};

// Reads the INI-style configuration (ini_file.h gives its form). A file that
// cannot be read or breaks the form gives a configuration without devices
// whose error says why (and says so on stderr); unknown keys are ignored;
// numbers may be decimal or 0x-hexadecimal.
SimConfig LoadSimConfig(const std::filesystem::path& file);

}  // namespace scanhost
