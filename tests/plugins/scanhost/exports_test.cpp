// The simulated scanner manager, driven through its exports as the program
// drives it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scanhost_protocol.h"

namespace sh = scanhost;
namespace fs = std::filesystem;

namespace {

class Plugin {
public:
    Plugin() {
        // RTLD_NOW resolves every undefined symbol of the library at load, so a missing dependency
        // fails here rather than at the first call; RTLD_LOCAL keeps its symbols out of the global
        // lookup of later loads.
        handle_ = dlopen(TQX_SCANHOST_PATH, RTLD_NOW | RTLD_LOCAL);
        // On a failed load every function pointer stays null, and Loaded reports false.
        if (!handle_) return;
        call = reinterpret_cast<sh::ScannerCallFn>(dlsym(handle_, sh::kExportScannerCall));
        probe = reinterpret_cast<sh::ShowScsiProbeFn>(dlsym(handle_, sh::kExportShowScsiProbe));
        chain = reinterpret_cast<sh::GetScsiChainInfoFn>(dlsym(handle_, sh::kExportGetScsiChainInfo));
        chain2 = reinterpret_cast<sh::GetScsiChainInfo2Fn>(dlsym(handle_, sh::kExportGetScsiChainInfo2));
        error = reinterpret_cast<sh::GetErrorMsgFn>(dlsym(handle_, sh::kExportGetErrorMsg));
    }
    ~Plugin() {
        if (handle_) dlclose(handle_);
    }
    // Configure asserts this before it calls probe, so no test calls through a null pointer.
    bool Loaded() const { return handle_ && call && probe && chain && chain2 && error; }

    // The command code is written into the caller's block, and the whole block goes to the scanner
    // call with two null arguments. The status is read back from the same block. The block must be
    // at least the size the command expects, since the plugin reads and writes through its data.
    // Tests treat zero as success and a negative status as failure.
    int16_t Send(std::vector<uint8_t>& block, uint16_t code) {
        sh::Put<uint16_t>(block.data(), sh::kOffCode, code);
        call(nullptr, nullptr, block.data());
        return sh::Get<int16_t>(block.data(), sh::kOffStatus);
    }
    // The buffer is zeroed before the call, so a buffer the plugin leaves untouched converts to an
    // empty string. Otherwise the string stops at the first zero byte.
    std::string ErrorText() {
        char text[sh::kErrorTextSize] = {};
        error(text, sizeof text);
        return text;
    }

    sh::ScannerCallFn call = nullptr;
    sh::ShowScsiProbeFn probe = nullptr;
    sh::GetScsiChainInfoFn chain = nullptr;
    sh::GetScsiChainInfo2Fn chain2 = nullptr;
    sh::GetErrorMsgFn error = nullptr;

private:
    void* handle_ = nullptr;
};

// Each test writes its own device configuration and has the plugin re-read it.
class ScanhostPlugin : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so neither parallel test processes
    // nor separate tests share a file. The order matters: the file is written, the variable is
    // pointed at it, and only then does probe make the plugin re-read it. The ASSERT only leaves
    // Configure, not the calling test.
    void Configure(const std::string& ini) {
        dir_ = fs::temp_directory_path() / ("scanhost-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The temporary stream is flushed and closed at the end of this statement, before setenv
        // and probe read the file. A [Paths] section giving Q60 under the stage folder is always
        // appended after the test's own text.
        std::ofstream(dir_ / "devices.ini") << ini << "\n[Paths]\nQ60=" << TQX_STAGE_DIR << "/TQX/Q60\n";
        setenv("TQX_SCANHOST_CONFIG", (dir_ / "devices.ini").c_str(), 1);
        ASSERT_TRUE(plugin_.Loaded());
        plugin_.probe(nullptr);
    }
    // The variable is cleared so a later test cannot read this test's file. dir_ is still empty if
    // Configure never ran.
    void TearDown() override {
        unsetenv("TQX_SCANHOST_CONFIG");
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Zero-filled, so every field a caller does not set reads as zero. For example, OpenDevice
    // leaves the device number at 0.
    std::vector<uint8_t> Block(size_t size) { return std::vector<uint8_t>(size, 0); }

    // Opens device 0 and reads its capabilities for reflective media.
    std::vector<uint8_t> OpenDevice(uint16_t mode = 0) {
        auto open = Block(sh::kOpenBlockSize);
        EXPECT_EQ(plugin_.Send(open, sh::kCmdOpen), 0);
        // The count the open call reports sizes resolutions_ before the capabilities call. The
        // plugin then writes into a buffer of exactly that many entries.
        resolutions_.assign(sh::Get<uint16_t>(open.data(), sh::kOpenCountResolutions), 0);
        auto caps = Block(sh::kCapabilitiesBlockSize);
        sh::Put<uint16_t>(caps.data(), sh::kCapMode, mode);
        // The address of a member vector is passed, so it stays valid while the plugin fills it. A
        // later OpenDevice reassigns the vector, which leaves earlier addresses stale.
        sh::PutAddress(caps.data(), sh::kCapResolutions, sh::kCapResolutions, resolutions_.data());
        EXPECT_EQ(plugin_.Send(caps, sh::kCmdCapabilities), 0);
        return caps;
    }

    // Starts an older-protocol scan of the given area; returns the block.
    std::vector<uint8_t> StartScan(uint16_t bits, uint16_t dpi, uint16_t right, uint16_t bottom,
                                   const std::vector<uint16_t>* gamma = nullptr) {
        // Parameters are read first so every field not set below keeps the plugin's own value.
        // Then the colour type, depth, resolution and an area from 0,0 to right,bottom overwrite
        // them, with the preview flag always set.
        auto par = Block(sh::kParametersBlockSize);
        EXPECT_EQ(plugin_.Send(par, sh::kCmdReadParameters), 0);
        sh::Put<uint16_t>(par.data(), sh::kParImageType, sh::kImageTypeColour);
        sh::Put<uint16_t>(par.data(), sh::kParBitsPerChannel, bits);
        sh::Put<uint16_t>(par.data(), sh::kParResolution, dpi);
        sh::Put<uint16_t>(par.data(), sh::kParLeft, 0);
        sh::Put<uint16_t>(par.data(), sh::kParTop, 0);
        sh::Put<uint16_t>(par.data(), sh::kParRight, right);
        sh::Put<uint16_t>(par.data(), sh::kParBottom, bottom);
        uint16_t flags = sh::kScanFlagPreview;
        if (gamma) {
            flags |= sh::kScanFlagGammaFields | sh::kScanFlagGammaSupplied;
            // A 65536-entry table is announced as 128; any other size as size / 256. For example,
            // 4096 entries gives 16 and 256 gives 1.
            sh::Put<uint16_t>(par.data(), sh::kParGammaEntries,
                              static_cast<uint16_t>(gamma->size() == 65536 ? 128 : gamma->size() / 256));
            sh::PutAddress(par.data(), sh::kParGammaAddress64, sh::kParGammaAddress, gamma->data());
        }
        sh::Put<uint16_t>(par.data(), sh::kParScanFlags, flags);
        // The status is left unchecked here because several tests expect the start to fail; they
        // read it from the returned block.
        plugin_.Send(par, sh::kCmdStartScan);
        return par;
    }

    // Both the buffer's address and its size in bytes are passed, so the plugin can bound its
    // writes. The delivered count is read back even when the status is negative.
    int16_t ReadLines(std::vector<uint8_t>& buffer, uint32_t count, uint32_t* delivered) {
        auto read = Block(sh::kReadLinesBlockSize);
        sh::Put<uint32_t>(read.data(), sh::kReadLineCount, count);
        sh::PutAddress(read.data(), sh::kReadBufferAddress64, sh::kReadBufferAddress, buffer.data());
        sh::Put<uint32_t>(read.data(), sh::kReadBufferBytes, static_cast<uint32_t>(buffer.size()));
        int16_t status = plugin_.Send(read, sh::kCmdReadLines);
        *delivered = sh::Get<uint32_t>(read.data(), sh::kReadLinesDelivered);
        return status;
    }

    Plugin plugin_;
    fs::path dir_;
    // This holds the buffer whose address OpenDevice hands to the capabilities call.
    std::vector<uint16_t> resolutions_;
};

// Device 1's model code needs more than one byte, which lets the short record's truncation be
// checked.
constexpr const char* kTwoDevices =
    "[Device 0]\nModelCode=0x3C\nModelVariant=0x0001\nName=First\nResolutions=100,200,300\n"
    "DepthWord=0x8000\nLampOnSeconds=290\n"
    "[Device 1]\nModelCode=0x1F7\nModelVariant=7\nName=Second\nAnyResolution=1\nTransparency=0\n";

// The record array is not initialised, so the zero in the third record must come from the plugin
// clearing past the last of the two devices.
TEST_F(ScanhostPlugin, ListsConfiguredDevicesInBothRecordForms) {
    Configure(kTwoDevices);
    uint8_t records[sh::kDeviceRecordSize * sh::kMaxDevices];
    EXPECT_EQ(plugin_.chain(records), 2);
    EXPECT_EQ(records[0], 0x3C);
    EXPECT_EQ(records[sh::kDeviceRecordSize], 0xF7);  // the short record keeps the low byte
    EXPECT_EQ(records[2 * sh::kDeviceRecordSize], 0);
    uint8_t records2[sh::kDeviceRecord2Size * sh::kMaxDevices];
    EXPECT_EQ(plugin_.chain2(records2), 2);
    EXPECT_EQ(sh::Get<uint32_t>(records2 + sh::kDeviceRecord2Size, sh::kDevRec2ModelCode), 0x1F7u);
    EXPECT_EQ(sh::Get<uint16_t>(records2 + sh::kDeviceRecord2Size, sh::kDevRec2ModelVariant), 7);
}

// The long record names a device as its system does; a name that does not
// fit its field with its zero is refused whole, never cut.
TEST_F(ScanhostPlugin, LongRecordCarriesTheSystemNameAndVendorThatFit) {
    // Device 0's 23-character vendor is kept while its 84-character system name is refused. Device
    // 1's 24-character vendor is refused while its short name is kept. So a vendor of 23
    // characters plus its zero fits, and one of 24 does not.
    Configure("[Device 0]\nVendor=" + std::string(23, 'v') + "\nSystemName=" + std::string(84, 's') +
              "\n[Device 1]\nVendor=" + std::string(24, 'v') + "\nSystemName=sim:alpha:1\n");
    uint8_t records[sh::kDeviceRecord2Size * sh::kMaxDevices];
    ASSERT_EQ(plugin_.chain2(records), 2);
    // This reads the zero-terminated text at an offset within one device's record.
    auto text = [&](int device, size_t offset) {
        return std::string(reinterpret_cast<const char*>(records + sh::kDeviceRecord2Size * size_t(device) + offset));
    };
    EXPECT_EQ(text(0, sh::kDevRec2Vendor), std::string(23, 'v'));
    EXPECT_EQ(text(0, sh::kDevRec2SystemName), "");
    EXPECT_EQ(text(1, sh::kDevRec2Vendor), "");
    EXPECT_EQ(text(1, sh::kDevRec2SystemName), "sim:alpha:1");
}

TEST_F(ScanhostPlugin, OpenFillsCountsAndCapabilities) {
    Configure(kTwoDevices);
    auto caps = OpenDevice();
    ASSERT_EQ(resolutions_.size(), 3u);
    EXPECT_EQ(resolutions_[0], 100);
    EXPECT_EQ(resolutions_[2], 300);
    EXPECT_EQ(sh::Get<uint16_t>(caps.data(), sh::kCapDepthWord), 0x8000);
    uint32_t flags = sh::Get<uint32_t>(caps.data(), sh::kCapFlags);
    EXPECT_EQ(flags & sh::kFlagAnyResolution, 0u);
    EXPECT_NE(flags & sh::kFlagTransparencyAdapter, 0u);

    // Only two devices are configured, so opening device 5 must fail and leave error text.
    auto open = Block(sh::kOpenBlockSize);
    sh::Put<uint16_t>(open.data(), sh::kOpenDevice, 5);
    EXPECT_LT(plugin_.Send(open, sh::kCmdOpen), 0);
    EXPECT_FALSE(plugin_.ErrorText().empty());
}

// The list crosses the boundary with a 16-bit count: beyond 65535 entries
// it would wrap, and the capability list would overrun the program's buffer.
TEST_F(ScanhostPlugin, OverLongResolutionListsAreCutOnBothSidesOfTheCount) {
    // The list holds 1 through 65537, which is 65537 entries. A 16-bit count would wrap to 65537 −
    // 65536 = 1. The simulator instead cuts the list to 256, so both the open count and the
    // capability count say 256. The last entry is 256 because the list ascends from 1.
    constexpr uint16_t kMostResolutions = 256;  // the simulator's limit
    std::string list = "1";
    for (int k = 2; k <= 65537; ++k) list.append(",").append(std::to_string(k));
    Configure("[Device 0]\nModelCode=0x3C\nResolutions=" + list + "\n");
    auto caps = OpenDevice();
    ASSERT_EQ(resolutions_.size(), kMostResolutions);
    EXPECT_EQ(sh::Get<uint16_t>(caps.data(), sh::kCapResolutionCount), kMostResolutions);
    EXPECT_EQ(resolutions_.back(), kMostResolutions);
}

// The elapsed time starts from LampOnSeconds=290, allowing one second for time passing during the
// test. Before any request, the timeout reads -1 and the timer flag is clear.
TEST_F(ScanhostPlugin, LampReportsElapsedSecondsAndTimer) {
    Configure(kTwoDevices);
    OpenDevice();
    auto lamp = Block(sh::kLampBlockSize);
    EXPECT_EQ(plugin_.Send(lamp, sh::kCmdLampState), 0);
    EXPECT_NEAR(sh::Get<int32_t>(lamp.data(), sh::kLampElapsed), 290, 1);
    EXPECT_EQ(sh::Get<int32_t>(lamp.data(), sh::kLampTimeout), -1);
    EXPECT_EQ(sh::Get<uint16_t>(lamp.data(), sh::kLampFlags) & sh::kLampTimerSet, 0);

    sh::Put<uint16_t>(lamp.data(), sh::kLampRequest, sh::kLampOnReflective);
    sh::Put<int32_t>(lamp.data(), sh::kLampTimeout, 900);
    EXPECT_EQ(plugin_.Send(lamp, sh::kCmdSetLamp), 0);
    EXPECT_EQ(sh::Get<int32_t>(lamp.data(), sh::kLampResult), 1);
    EXPECT_EQ(plugin_.Send(lamp, sh::kCmdLampState), 0);
    EXPECT_EQ(sh::Get<int32_t>(lamp.data(), sh::kLampTimeout), 900);
    EXPECT_NE(sh::Get<uint16_t>(lamp.data(), sh::kLampFlags) & sh::kLampTimerSet, 0);
}

// A timeout of 0 runs out at once. The next state therefore shows the lamp off: no elapsed warm
// time, timeout back to -1, and the timer flag clear.
TEST_F(ScanhostPlugin, TheLampSwitchesItselfOffWhenItsTimerRunsOut) {
    Configure(kTwoDevices);
    OpenDevice();
    auto lamp = Block(sh::kLampBlockSize);
    sh::Put<uint16_t>(lamp.data(), sh::kLampRequest, sh::kLampOnReflective);
    sh::Put<int32_t>(lamp.data(), sh::kLampTimeout, 0);
    ASSERT_EQ(plugin_.Send(lamp, sh::kCmdSetLamp), 0);
    ASSERT_EQ(plugin_.Send(lamp, sh::kCmdLampState), 0);
    EXPECT_EQ(sh::Get<int32_t>(lamp.data(), sh::kLampElapsed), 0) << "off: no longer warm";
    EXPECT_EQ(sh::Get<int32_t>(lamp.data(), sh::kLampTimeout), -1);
    EXPECT_EQ(sh::Get<uint16_t>(lamp.data(), sh::kLampFlags) & sh::kLampTimerSet, 0);
}

// Values the simulated hardware cannot have are refused for the defaults,
// and no count it announces can outgrow the 16-bit field that carries it.
TEST_F(ScanhostPlugin, ImpossibleDeviceValuesAreRefusedForTheDefaults) {
    // The values run 2 to 60000, then 1 (at i = 60000), then 2 to 10001 again: 70000 entries with
    // repeats. Whatever the plugin keeps, the checks below require at most 256 of them.
    std::string resolutions = "Resolutions=";
    for (int i = 1; i <= 70000; ++i) resolutions += std::to_string(i % 60000 + 1) + ",";
    Configure("[Device 0]\nModelCode=0x3C\nBedWidth=0\nLampOnSeconds=-5\nNoise=nan\n" + resolutions + "\n");
    auto caps = OpenDevice();
    EXPECT_EQ(sh::Get<uint16_t>(caps.data(), sh::kCapBedWidth), 8500);
    EXPECT_LE(resolutions_.size(), 256u);
    auto lamp = Block(sh::kLampBlockSize);
    ASSERT_EQ(plugin_.Send(lamp, sh::kCmdLampState), 0);
    EXPECT_GE(sh::Get<int32_t>(lamp.data(), sh::kLampElapsed), 0);
}

// A configuration the simulator cannot read attaches no scanner rather than
// part of one, and the scanner manager's error text says where it broke.
TEST_F(ScanhostPlugin, ABrokenConfigurationAttachesNoScannerAndSaysWhere) {
    Configure(std::string(kTwoDevices) + "Resolutions 100\n");
    uint8_t records[sh::kDeviceRecordSize * sh::kMaxDevices];
    EXPECT_EQ(plugin_.chain(records), 0);
    EXPECT_NE(plugin_.ErrorText().find("devices.ini:14: "), std::string::npos) << plugin_.ErrorText();
    auto open = Block(sh::kOpenBlockSize);
    EXPECT_LT(plugin_.Send(open, sh::kCmdOpen), 0);
}

// A device whose target cannot be read must not scan an empty bed instead:
// the scan fails with the file named.
TEST_F(ScanhostPlugin, ATargetThatCannotBeReadFailsTheScanWithItsName) {
    // Configure creates the folder and sets the variable. The loop then overwrites devices.ini
    // directly, without the [Paths] section, and calls probe to re-read it. Missing.Q60 is never
    // created, and Broken.Q60 has a data format but no data.
    Configure("");  // the test's folder
    std::ofstream(dir_ / "Broken.Q60") << "IT8.7/2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tXYZ_X\nEND_DATA_FORMAT\n";
    for (const char* name : {"Missing.Q60", "Broken.Q60"}) {
        SCOPED_TRACE(name);
        std::ofstream(dir_ / "devices.ini") << "[Device 0]\nModelCode=0x3C\nTarget=" << (dir_ / name).string() << "\n";
        plugin_.probe(nullptr);
        OpenDevice();
        auto par = StartScan(8, 50, 1000, 1000);
        EXPECT_LT(sh::Get<int16_t>(par.data(), sh::kOffStatus), 0);
        EXPECT_NE(plugin_.ErrorText().find((dir_ / name).string()), std::string::npos) << plugin_.ErrorText();
        uint32_t delivered = 0;
        std::vector<uint8_t> line(1000, 0);
        EXPECT_LT(ReadLines(line, 1, &delivered), 0) << "no scan runs";
    }
}

TEST_F(ScanhostPlugin, ScanDeliversRequestedLinesThroughTheGammaTable) {
    Configure(kTwoDevices);
    OpenDevice();
    // A table that maps everything to 77 proves the table is applied.
    std::vector<uint16_t> gamma(65536, 77);
    // The expected counts match area units of a thousandth of an inch: 1000 × 100 / 1000 = 100
    // pixels and 500 × 100 / 1000 = 50 lines.
    auto par = StartScan(8, 100, 1000, 500, &gamma);
    ASSERT_EQ(sh::Get<int16_t>(par.data(), sh::kOffStatus), 0);
    uint16_t ppl = sh::Get<uint16_t>(par.data(), sh::kParPixelsPerLine);
    uint16_t lines = sh::Get<uint16_t>(par.data(), sh::kParLinesReady);
    EXPECT_EQ(ppl, 100);
    EXPECT_EQ(lines, 50);
    // Three bytes per colour pixel at 8 bits: 100 × 3 × 50 = 15000 bytes. Every byte must come out
    // as 77.
    std::vector<uint8_t> buffer(static_cast<size_t>(ppl) * 3 * lines, 0);
    uint32_t delivered = 0;
    EXPECT_EQ(ReadLines(buffer, lines, &delivered), 0);
    EXPECT_EQ(delivered, lines);
    for (uint8_t v : buffer) ASSERT_EQ(v, 77);
    // Past the lines ready, the read is refused.
    EXPECT_LT(ReadLines(buffer, 1, &delivered), 0);
}

TEST_F(ScanhostPlugin, SixteenBitScanWithoutTableKeepsTheConverterDepth) {
    Configure(kTwoDevices);
    OpenDevice();
    auto par = StartScan(16, 100, 500, 200);
    ASSERT_EQ(sh::Get<int16_t>(par.data(), sh::kOffStatus), 0);
    uint16_t ppl = sh::Get<uint16_t>(par.data(), sh::kParPixelsPerLine);
    // At 16 bits, each pixel takes 6 bytes, so this holds exactly one line.
    std::vector<uint8_t> buffer(static_cast<size_t>(ppl) * 6, 0);
    uint32_t delivered = 0;
    ASSERT_EQ(ReadLines(buffer, 1, &delivered), 0);
    // The first sample is assembled low byte first.
    uint16_t first = static_cast<uint16_t>(buffer[0] | (buffer[1] << 8));
    EXPECT_GT(first, 255);  // a 16-bit value, not an 8-bit one
}

TEST_F(ScanhostPlugin, InjectedFaultsAnswerNegativeStatusWithText) {
    // The start of the scan takes the injected status, and the error text must quote it.
    Configure(std::string(kTwoDevices) + "[Faults]\nFailCommand=3\nFailStatus=-42\n");
    OpenDevice();
    auto par = StartScan(8, 100, 1000, 500);
    EXPECT_EQ(sh::Get<int16_t>(par.data(), sh::kOffStatus), -42);
    EXPECT_NE(plugin_.ErrorText().find("-42"), std::string::npos);
}

TEST_F(ScanhostPlugin, ShortReadDeliversOneLineLess) {
    Configure(std::string(kTwoDevices) + "[Faults]\nShortReadAtLine=10\n");
    OpenDevice();
    auto par = StartScan(8, 100, 1000, 500);
    uint16_t ppl = sh::Get<uint16_t>(par.data(), sh::kParPixelsPerLine);
    std::vector<uint8_t> buffer(static_cast<size_t>(ppl) * 3 * 20, 0);
    uint32_t delivered = 0;
    EXPECT_EQ(ReadLines(buffer, 5, &delivered), 0);
    EXPECT_EQ(delivered, 5u);
    EXPECT_EQ(ReadLines(buffer, 10, &delivered), 0);
    EXPECT_EQ(delivered, 9u);
}

TEST_F(ScanhostPlugin, MissingAdapterRefusesFilmScans) {
    Configure("[Device 0]\nModelCode=0x41\nAdapterPresent=0\n");
    // Transparency mode with no adapter reports neither adapter flag, and the scan start fails
    // with a message naming the adapter.
    auto caps = OpenDevice(sh::kModeTransparency);
    uint32_t flags = sh::Get<uint32_t>(caps.data(), sh::kCapFlags);
    EXPECT_EQ(flags & (sh::kFlagAdapterPresent | sh::kFlagTransparencyAdapter), 0u);
    auto par = StartScan(8, 100, 1000, 500);
    EXPECT_LT(sh::Get<int16_t>(par.data(), sh::kOffStatus), 0);
    EXPECT_NE(plugin_.ErrorText().find("adapter"), std::string::npos);
}

TEST_F(ScanhostPlugin, CalibrationModeFollowsTheMedia) {
    Configure(std::string(kTwoDevices));
    OpenDevice(sh::kModeTransparency);
    auto mode = Block(sh::kCalibrationModeBlockSize);
    EXPECT_EQ(plugin_.Send(mode, sh::kCmdAskCalibrationMode), 0);
    EXPECT_EQ(sh::Get<uint16_t>(mode.data(), sh::kCalModeValue), sh::kCalModeFilm);

    // The second Configure reuses the same folder and file name, then re-probes and reopens. The
    // mode block from the first half is sent again.
    Configure("[Device 0]\nModelCode=0x52\nCalibrationMode=0\n");
    OpenDevice();
    EXPECT_EQ(plugin_.Send(mode, sh::kCmdAskCalibrationMode), sh::kStatusNoCalibrationMode);
}

TEST_F(ScanhostPlugin, CompleteCalibrationCountsProgressToOneHundred) {
    Configure("[Device 0]\nModelCode=0x41\nCalibrationModel=1\nFilmHolderFlag=1\nCalibrationMillis=100\n");
    OpenDevice();
    auto holder = Block(sh::kCalibrationBlockSize);
    EXPECT_EQ(plugin_.Send(holder, sh::kCmdFilmHolder), 0);
    EXPECT_EQ(sh::Get<uint16_t>(holder.data(), sh::kCalHolderFlag), 1);

    // The alignment meets atomic_ref's requirement for a 32-bit value. The initial -1 shows
    // whether the plugin ever wrote to it.
    alignas(4) int32_t progress = -1;
    std::atomic<int> seenMidway{0};
    std::atomic<bool> done{false};
    // The watcher polls the progress every millisecond while the plugin writes it through the
    // address given below. It notes any value strictly between 0 and 100. CalibrationMillis=100
    // leaves time to see such a value.
    std::thread watcher([&] {
        while (!done.load()) {
            int v = std::atomic_ref<int32_t>(progress).load();
            if (v > 0 && v < 100) seenMidway = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    auto calib = Block(sh::kCalibrationBlockSize);
    sh::PutAddress(calib.data(), sh::kCalProgressAddress, sh::kCalProgressAddress, &progress);
    EXPECT_EQ(plugin_.Send(calib, sh::kCmdCompleteCalibration), 0);
    // done is set only after the call returns. Joining the watcher before the final reads means
    // the plain read of progress no longer races with it.
    done = true;
    watcher.join();
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(seenMidway.load(), 1);
}

}  // namespace
