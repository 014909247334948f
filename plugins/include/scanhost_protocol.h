// The scanner-manager protocol: the exports of libScanhost32.so and the
// command blocks that ScannerCall carries. Shared by the simulated scanner
// manager (plugins/scanhost) and the scanner object (app/scanner).
//
// Every block begins with a 16-bit command code and a 16-bit signed status; a
// negative status is a failure. All fields are little-endian at fixed byte
// offsets from the start of the block. The offsets the program has always
// relied on are fixed; the rest of each block is this library's own layout,
// marked "ours" below.
//
// Addresses: the program's 32-bit address fields (the gamma table at 96 of the
// scan-parameter block, the line buffer at 10 of the read-lines block) receive
// the low 32 bits of the address; on this 64-bit platform the full address
// travels in a 64-bit field of ours beside them, and that is the one the
// library uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace scanhost {

// ---------------------------------------------------------------- exports

extern "C" {
typedef int32_t (*ScannerCallFn)(void* instance, void* owner, void* block);
typedef int32_t (*ShowScsiProbeFn)(void* owner);
typedef int32_t (*ShowInterfaceInfoFn)();
typedef int32_t (*ShowScannerInfoFn)(void* owner);
// Both fill kMaxDevices records and return the number of attached devices.
typedef int32_t (*GetScsiChainInfoFn)(uint8_t* records28);
typedef int32_t (*GetScsiChainInfo2Fn)(uint8_t* records178);
// Writes the text of the last error (NUL-terminated, at most size bytes).
typedef int32_t (*GetErrorMsgFn)(char* text, int32_t size);
}

inline constexpr const char* kExportScannerCall = "ScannerCall";
inline constexpr const char* kExportShowScsiProbe = "ShowScsiProbe";
inline constexpr const char* kExportShowInterfaceInfo = "ShowInterfaceInfo";
inline constexpr const char* kExportShowScannerInfo = "ShowScannerInfo";
inline constexpr const char* kExportGetScsiChainInfo = "GetScsiChainInfo";
inline constexpr const char* kExportGetScsiChainInfo2 = "GetScsiChainInfo2";
inline constexpr const char* kExportGetErrorMsg = "GetErrorMsg";

// What the window entries (ShowScsiProbe, ShowInterfaceInfo,
// ShowScannerInfo) answer: kShownOwnWindow once the manager's own window
// has been shown; kNoOwnWindow when the manager has none, and the program
// then shows what the manager reports in a window of its own.
inline constexpr int32_t kShownOwnWindow = 1;
inline constexpr int32_t kNoOwnWindow = 2;

inline constexpr int kMaxDevices = 7;
inline constexpr int kErrorTextSize = 256;

// ---------------------------------------------------------- device records

// GetScsiChainInfo: 7 records of 28 bytes; byte 0 the model code (0: empty).
inline constexpr size_t kDeviceRecordSize = 28;
inline constexpr size_t kDevRecModelCode = 0;      // 8 bits
inline constexpr size_t kDevRecName = 4;           // ours: 24 bytes, NUL-padded

// GetScsiChainInfo2: 7 records of 178 bytes.
inline constexpr size_t kDeviceRecord2Size = 178;
inline constexpr size_t kDevRec2ModelCode = 0;     // 32 bits (the 16-bit code)
inline constexpr size_t kDevRec2Name = 4;          // ours: 64 bytes, NUL-padded
// Ours, both NUL-padded and empty when unknown: the device's name in the
// system that drives it (SANE's device name, "test:0"; the simulated
// manager's from its devices.ini), and its vendor as that system names it
// (SANE's is the first words of the name). The program's scanner
// information window shows both; the colour manager knows a SANE scanner by
// them.
inline constexpr size_t kDevRec2SystemName = 68;   // 84 bytes
inline constexpr size_t kDevRec2SystemNameSize = 84;
inline constexpr size_t kDevRec2ModelVariant = 152;  // 16 bits
inline constexpr size_t kDevRec2Vendor = 154;      // 24 bytes
inline constexpr size_t kDevRec2VendorSize = 24;
static_assert(kDevRec2SystemName + kDevRec2SystemNameSize == kDevRec2ModelVariant);
static_assert(kDevRec2Vendor + kDevRec2VendorSize == kDeviceRecord2Size);

// ----------------------------------------------------------- command codes

enum Command : uint16_t {
    kCmdOpen = 0,
    kCmdCapabilities = 1,
    kCmdReadParameters = 2,
    kCmdStartScan = 3,
    kCmdReadLines = 4,
    kCmdEndScan = 5,
    kCmdSelectHolder = 6,
    kCmdLampState = 8,
    kCmdSetLamp = 9,
    kCmdAskCalibrationMode = 15,
    kCmdSetCalibrationMode = 16,
    kCmdExposure = 17,
    kCmdFilmHolder = 114,
    kCmdCompleteCalibration = 115,
    kCmdStartScanExtended = 200,
};

// Every block.
inline constexpr size_t kOffCode = 0;    // 16 bits
inline constexpr size_t kOffStatus = 2;  // 16 bits, signed

// Block sizes.
inline constexpr size_t kOpenBlockSize = 32;
inline constexpr size_t kCapabilitiesBlockSize = 339;
inline constexpr size_t kParametersBlockSize = 391;  // commands 2 and 3
inline constexpr size_t kReadLinesBlockSize = 56;
inline constexpr size_t kEndScanBlockSize = 10;
inline constexpr size_t kHolderRecordSize = 12;      // command 6, one per device
inline constexpr size_t kHolderBlockSize = kHolderRecordSize * kMaxDevices;
inline constexpr size_t kLampBlockSize = 20;         // commands 8 and 9
inline constexpr size_t kCalibrationModeBlockSize = 14;  // commands 15 and 16
inline constexpr size_t kExposureBlockSize = 28;
inline constexpr size_t kCalibrationBlockSize = 146;  // commands 114 and 115
inline constexpr size_t kExtendedScanBlockSize = 108;

// The size of a command's block; 0 for a code the protocol does not know.
inline constexpr size_t BlockSize(uint16_t command) {
    switch (command) {
        case kCmdOpen: return kOpenBlockSize;
        case kCmdCapabilities: return kCapabilitiesBlockSize;
        case kCmdReadParameters: case kCmdStartScan: return kParametersBlockSize;
        case kCmdReadLines: return kReadLinesBlockSize;
        case kCmdEndScan: return kEndScanBlockSize;
        case kCmdSelectHolder: return kHolderBlockSize;
        case kCmdLampState: case kCmdSetLamp: return kLampBlockSize;
        case kCmdAskCalibrationMode: case kCmdSetCalibrationMode: return kCalibrationModeBlockSize;
        case kCmdExposure: return kExposureBlockSize;
        case kCmdFilmHolder: case kCmdCompleteCalibration: return kCalibrationBlockSize;
        case kCmdStartScanExtended: return kExtendedScanBlockSize;
        default: return 0;
    }
}

// ----------------------------------------------------- command 0: open

inline constexpr size_t kOpenDevice = 4;            // ours: 16 bits, device index 0-6
// ours: the entry counts of the four buffers that command 1 fills.
inline constexpr size_t kOpenCountList1 = 10;       // 16 bits, 32-bit entries
inline constexpr size_t kOpenCountList2 = 12;       // 16 bits, 32-bit entries
inline constexpr size_t kOpenCountList3 = 14;       // 16 bits, 32-bit entries
inline constexpr size_t kOpenCountResolutions = 16; // 16 bits, 16-bit entries

// ---------------------------------------------- command 1: capabilities

// Mode word: bit 0x8 selects transparency media; for the extended-protocol
// models the whole word is a scanner-kind code instead.
inline constexpr size_t kCapMode = 4;               // ours: 16 bits
inline constexpr uint16_t kModeTransparency = 0x8;
inline constexpr size_t kCapList1 = 8;              // ours: 64-bit address
inline constexpr size_t kCapList2 = 16;             // ours: 64-bit address
inline constexpr size_t kCapList3 = 24;             // ours: 64-bit address
inline constexpr size_t kCapResolutions = 32;       // ours: 64-bit address, ascending 16-bit dpi
inline constexpr size_t kCapFlags = 40;             // ours: 32 bits, kFlag* below
inline constexpr size_t kCapDepthWord = 44;         // ours: 16 bits, kDepth* below
inline constexpr size_t kCapBedWidth = 46;          // ours: 16 bits, thousandths of an inch (Wmax)
inline constexpr size_t kCapBedHeight = 48;         // ours: 16 bits, thousandths of an inch (Hmax)
inline constexpr size_t kCapHolderCount = 50;       // ours: 16 bits
inline constexpr size_t kCapOpticalModes = 52;      // ours: 16 bits, 1 or 2
inline constexpr size_t kCapModeResolution0 = 54;   // ours: 16 bits, dpi of optical mode 0
inline constexpr size_t kCapModeResolution1 = 56;   // ours: 16 bits, dpi of optical mode 1
inline constexpr size_t kCapResolutionCount = 58;   // ours: 16 bits, entries written to the list

// Capability flags.
inline constexpr uint32_t kFlagReflective = 0x1;          // ours
inline constexpr uint32_t kFlagTransparency = 0x2;        // ours
inline constexpr uint32_t kFlagAdapterPresent = 0x4;
inline constexpr uint32_t kFlagTransparencyAdapter = 0x20;
inline constexpr uint32_t kFlagAnyResolution = 0x800;

// Depth capability word: the deepest depth is the highest bit set.
inline constexpr uint16_t kDepth16 = 0x8000;
inline constexpr uint16_t kDepth14 = 0x2000;
inline constexpr uint16_t kDepth12 = 0x800;
inline constexpr uint16_t kDepth10 = 0x200;

// Bits per channel of the deepest depth a capability word offers.
inline constexpr int DeepestBits(uint16_t depthWord) {
    if (depthWord & kDepth16) return 16;
    if (depthWord & kDepth14) return 14;
    if (depthWord & kDepth12) return 12;
    if (depthWord & kDepth10) return 10;
    return 8;
}

// ----------------------------------- commands 2 and 3: scan parameters

inline constexpr size_t kParPixelsPerLine = 10;   // 16 bits, after command 3
inline constexpr size_t kParLinesReady = 12;      // 16 bits, after command 3
inline constexpr size_t kParImageType = 50;       // 16 bits
inline constexpr size_t kParOptions = 52;         // 16 bits
inline constexpr size_t kParBitsPerChannel = 54;  // 16 bits
inline constexpr size_t kParZero = 56;            // 16 bits, 0
inline constexpr size_t kParResolution = 66;      // 16 bits, dpi
inline constexpr size_t kParLeft = 68;            // 16 bits each, thousandths of an inch
inline constexpr size_t kParTop = 70;
inline constexpr size_t kParRight = 72;
inline constexpr size_t kParBottom = 74;
inline constexpr size_t kParScanFlags = 88;       // 16 bits
inline constexpr size_t kParGammaEntries = 94;    // 16 bits, entries / 256 (65536 as 128)
inline constexpr size_t kParGammaAddress = 96;    // 32 bits, low half of the address
inline constexpr size_t kParGammaAddress64 = 104; // ours: 64-bit address
inline constexpr size_t kParDevice = 112;         // ours: 16 bits, device index 0-6
inline constexpr size_t kParBytesPerLine = 114;   // ours: 32 bits, after command 3

inline constexpr uint16_t kImageTypeColour = 14;
inline constexpr uint16_t kOptionTransparency = 0x4;
inline constexpr uint16_t kScanFlagGammaSupplied = 0x8;
inline constexpr uint16_t kScanFlagGammaFields = 0x40;
inline constexpr uint16_t kScanFlagPreview = 0x80;
inline constexpr uint16_t kScanFlagFinal = 0x100;

// Gamma tables: entries of 2^depth, each a 16-bit output word; an 8-bit
// output table (the preview's) holds values 0..255 in those words.
inline constexpr size_t kParGammaOutputBits = 118;  // ours: 16 bits, 8 or the scan depth

// ------------------------------------------------ command 4: read lines

inline constexpr size_t kReadBufferAddress = 10;   // 32 bits, low half of the address
inline constexpr size_t kReadLineCount = 14;       // 32 bits, lines requested
inline constexpr size_t kReadLinesDelivered = 18;  // 32 bits
inline constexpr size_t kReadLinesReady = 22;      // 32 bits
inline constexpr size_t kReadBufferAddress64 = 26; // ours: 64-bit address
inline constexpr size_t kReadBufferBytes = 34;     // ours: 32 bits, size of the buffer

// Lines are delivered interleaved RGB: 3 bytes a pixel at 8 bits, three
// 16-bit little-endian words a pixel above 8 bits, right-aligned.

// --------------------------------------------- command 6: select holder

// One 12-byte record per device; the program fills the record of its device.
inline constexpr size_t kHolderParameter = 10;     // 16 bits, holder index
inline constexpr size_t kHolderCapability = 4;     // ours: 32 bits, capability flags after the call
inline constexpr size_t kHolderDepthWord = 8;      // ours: 16 bits, depth capability word

// ------------------------------------------------- commands 8 and 9: lamp

inline constexpr size_t kLampFlags = 4;            // 16 bits
inline constexpr size_t kLampElapsed = 6;          // ours: 32 bits, seconds since switched on
inline constexpr size_t kLampTimeout = 10;         // ours: 32 bits, switch-off seconds, -1 unset
inline constexpr size_t kLampRequest = 14;         // ours: 16 bits, command 9: 1 reflective, 2 adapter
inline constexpr size_t kLampResult = 16;          // 32 bits, command 9's result
inline constexpr uint16_t kLampWarmUpControl = 0x4000;
inline constexpr uint16_t kLampTimerSet = 0x8000;
inline constexpr uint16_t kLampOnReflective = 1;
inline constexpr uint16_t kLampOnAdapter = 2;

// -------------------------------- commands 15, 16, 17: calibration mode

inline constexpr size_t kCalModeValue = 4;         // ours: 16 bits, 2 reflective, 4 film
inline constexpr int16_t kStatusNoCalibrationMode = -1010;
inline constexpr uint16_t kCalModeReflective = 2;
inline constexpr uint16_t kCalModeFilm = 4;
inline constexpr size_t kExposureRed = 4;          // ours: 16 bits each
inline constexpr size_t kExposureGreen = 6;
inline constexpr size_t kExposureBlue = 8;

// --------------------------------- commands 114 and 115: calibration

inline constexpr size_t kCalHolderFlag = 4;        // ours: 16 bits, command 114's answer
inline constexpr size_t kCalProgressAddress = 8;   // ours: 64-bit address of an aligned int32 0..100

// ------------------------------------ command 200: extended-protocol scan

inline constexpr size_t kExtImageType = 4;         // ours, all 16 bits unless said
inline constexpr size_t kExtOptions = 6;
inline constexpr size_t kExtBitsPerChannel = 8;
inline constexpr size_t kExtResolution = 10;
inline constexpr size_t kExtLeft = 12;
inline constexpr size_t kExtTop = 14;
inline constexpr size_t kExtRight = 16;
inline constexpr size_t kExtBottom = 18;
inline constexpr size_t kExtScanFlags = 20;
inline constexpr size_t kExtGammaEntries = 22;
inline constexpr size_t kExtGammaAddress64 = 24;   // 64-bit
inline constexpr size_t kExtPixelsPerLine = 32;
inline constexpr size_t kExtLinesReady = 34;
inline constexpr size_t kExtDevice = 36;
inline constexpr size_t kExtGammaOutputBits = 38;
inline constexpr size_t kExtBytesPerLine = 40;     // 32 bits
inline constexpr size_t kExtProgressAddress = 48;  // 64-bit, optional aligned int32 0..100

// ----------------------------------------------------- field access

template <typename T>
inline T Get(const void* block, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(block) + offset, sizeof value);
    return value;
}

template <typename T>
inline void Put(void* block, size_t offset, T value) {
    std::memcpy(static_cast<uint8_t*>(block) + offset, &value, sizeof value);
}

// A name of ours into its NUL-padded field of a device record. One that does
// not fit is left out rather than cut: the colour manager would not know the
// scanner by a part of it.
inline void PutWholeName(uint8_t* field, size_t size, std::string_view name) {
    std::memset(field, 0, size);
    if (name.size() < size) std::memcpy(field, name.data(), name.size());
}

inline void* GetAddress(const void* block, size_t offset) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(Get<uint64_t>(block, offset)));
}

inline void PutAddress(void* block, size_t offset64, size_t offset32, const void* address) {
    uint64_t a = reinterpret_cast<uintptr_t>(address);
    Put<uint64_t>(block, offset64, a);
    if (offset32 != offset64) Put<uint32_t>(block, offset32, static_cast<uint32_t>(a));
}

// ------------------------------------------ a scan's request and reply

// What the program asks of a scan: the fields of the command-3 block, or of
// the command-200 block for the extended-protocol models.
struct ScanRequest {
    uint16_t bits = 8;
    uint16_t dpi = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // thousandths of an inch
    uint16_t flags = 0;
    const uint16_t* gamma = nullptr;  // the downloaded table; nullptr: none supplied
    uint32_t gammaEntries = 0;
};

inline ScanRequest ReadScanRequest(const void* block, bool extended) {
    auto field = [&](size_t older, size_t ext) { return Get<uint16_t>(block, extended ? ext : older); };
    ScanRequest r;
    r.bits = field(kParBitsPerChannel, kExtBitsPerChannel);
    r.dpi = field(kParResolution, kExtResolution);
    r.left = field(kParLeft, kExtLeft);
    r.top = field(kParTop, kExtTop);
    r.right = field(kParRight, kExtRight);
    r.bottom = field(kParBottom, kExtBottom);
    r.flags = field(kParScanFlags, kExtScanFlags);
    const uint32_t entries = field(kParGammaEntries, kExtGammaEntries);
    r.gammaEntries = entries == 128 ? 65536u : entries * 256u;
    if (r.flags & kScanFlagGammaSupplied)
        r.gamma = static_cast<const uint16_t*>(GetAddress(block, extended ? kExtGammaAddress64 : kParGammaAddress64));
    return r;
}

// The start command's answer: the size of the coming scan (and, for the
// extended protocol, a progress record at its end).
inline void PutScanReply(void* block, bool extended, uint16_t pixelsPerLine, uint16_t lines, uint32_t bytesPerLine) {
    Put<uint16_t>(block, extended ? kExtPixelsPerLine : kParPixelsPerLine, pixelsPerLine);
    Put<uint16_t>(block, extended ? kExtLinesReady : kParLinesReady, lines);
    Put<uint32_t>(block, extended ? kExtBytesPerLine : kParBytesPerLine, bytesPerLine);
    if (!extended) return;
    if (auto* progress = static_cast<int32_t*>(GetAddress(block, kExtProgressAddress))) *progress = 100;
}

// ------------------------------------------------ the generic scanner

// Scanner managers over a general scanner interface (plugins/sane) know no
// maker's model codes: every device they list carries this one model code
// and variant, and its own vendor and model names as its name.
inline constexpr uint16_t kGenericModelCode = 0x0060;
inline constexpr uint16_t kGenericModelVariant = 0x0000;

// --------------------------------------------------- scanner files

// Scanners/<name>.bin names one supported model: the 8-byte magic "TQXSCAN1",
// then the 16-bit model code and the 16-bit model variant (0xFFFF: any
// variant), then a NUL-terminated model name of at most 64 bytes.
inline constexpr char kScannerFileMagic[8] = {'T', 'Q', 'X', 'S', 'C', 'A', 'N', '1'};
inline constexpr size_t kScannerFileCode = 8;
inline constexpr size_t kScannerFileVariant = 10;
inline constexpr size_t kScannerFileName = 12;
inline constexpr uint16_t kAnyVariant = 0xFFFF;

}  // namespace scanhost
