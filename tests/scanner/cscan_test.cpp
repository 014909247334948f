// The scanner object against the simulated scanner manager.
#include "scanner/cscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "base/string_table.h"
#include "recording_operator.h"
#include "scanner/view_scans.h"
#include "scanner_fixture.h"

namespace tqx {
namespace {

using namespace scanhost;
using testing::CallLog;
using testing::Edition;
using testing::kScannerOpened;

// One supported flatbed for the simulated manager: model 0x3C, a bed of 8500 by 11700 units that
// the preview scales as thousandths of an inch (8499 × 50 / 1000 gives 424 pixels), five listed
// resolutions, a depth word meaning 16 bits, a lamp already on for 290 seconds and no noise.
constexpr const char* kFlatbed =
    "[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=Flatbed\nBedWidth=8500\nBedHeight=11700\n"
    "Resolutions=50,100,200,300,600\nDepthWord=0x8000\nLampOnSeconds=290\nNoise=0\n"
    "Target=R080311.Q60\nTargetLeft=1000\nTargetTop=1500\nTargetWidth=6000\n";

// Each test gets its own folder named after the test, holding two editions of the scanner
// software; the call log is shared across tests and so is emptied before each one.
class ScannerObject : public ::testing::Test {
protected:
    void SetUp() override {
        CallLog::Codes().clear();
        CallLog::Blocks().clear();
        root_ = testing::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        alpha_ = std::make_unique<Edition>(root_, "Opticap Alpha");
        gamma_ = std::make_unique<Edition>(root_, "Opticap Gamma");
    }
    void TearDown() override {
        // The scanner object is destroyed before the editions its slots were loaded from, and the
        // folder goes last.
        scan_.reset();
        alpha_.reset();
        gamma_.reset();
        std::filesystem::remove_all(root_);
    }

    // Builds a fresh scanner object over device slots: slot 0 from alpha_ with the named entry
    // points left out, slot 2 from gamma_ when asked. The previous object is destroyed first, so a
    // reference returned by an earlier call must not be used after this one.
    CScan& Make(bool newGeneration = true, std::vector<std::string> missing = {}, bool withGamma = false) {
        scan_.reset();
        ScannerSlots slots;
        slots[0] = alpha_->Load<0>(std::move(missing));
        if (withGamma) slots[2] = gamma_->Load<2>();
        scan_ = std::make_unique<CScan>(slots, newGeneration, root_);
        return *scan_;
    }

    // The search for scanners, what it found shown as start-up shows it.
    int Search(CScan& scan) {
        // The returned code is the outcome the tests compare with kScannerOpened or with a message
        // id.
        const Status found = scan.EnumerateScanners();
        op_.Show(found);
        return testing::SearchOutcome(found);
    }

    // The preview and the final scan of a frame as the application core's
    // steps make them; a failure is shown.
    bool Preview(CScan& scan, const ViewRect& picture, bool film, RasterImage& preview) {
        Result<RasterImage> previewed = PreviewBed(scan, picture, film, op_);
        op_.Show(previewed);
        // A failed preview leaves an empty image rather than whatever the caller passed in.
        preview = previewed ? std::move(previewed).Value() : RasterImage{};
        return previewed.Ok();
    }
    bool Scan(CScan& scan, const ViewRect& frame, const ViewRect& picture, bool film, RasterImage& raw) {
        Result<RasterImage> scanned = ScanFrame(scan, frame, picture, film, op_);
        op_.Show(scanned);
        raw = scanned ? std::move(scanned).Value() : RasterImage{};
        return scanned.Ok();
    }

    // Enumerates and opens the flatbed, ready to scan.
    CScan& Flatbed() {
        // Records a test failure, without stopping the test, if the flatbed does not open or
        // cannot be selected.
        alpha_->Devices(kFlatbed);
        alpha_->Supports(0x3C);
        CScan& scan = Make();
        EXPECT_EQ(Search(scan), kScannerOpened);
        EXPECT_TRUE(scan.SelectDevice(0, false));
        return scan;
    }

    std::filesystem::path root_;
    std::unique_ptr<Edition> alpha_, gamma_;
    testing::RecordingOperator op_;
    std::unique_ptr<CScan> scan_;
};

TEST_F(ScannerObject, EnumerationFindsNothingWithoutDevices) {
    alpha_->Devices("");
    EXPECT_EQ(Search(Make()), msg::kNoScanners);
}

// The depth word 0x8000 yields 16 bits, and a start-up that opens the scanner shows the operator
// nothing.
TEST_F(ScannerObject, EnumerationOpensTheSupportedScanner) {
    CScan& scan = Flatbed();
    EXPECT_EQ(scan.ModelCode(), 0x3C);
    EXPECT_EQ(scan.ModelVariant(), 1);
    EXPECT_EQ(scan.bitsPerChannel(), 16);
    EXPECT_TRUE(op_.messages.empty());
}

// Two devices and neither model supported: both are listed as unsupported and the operator is told
// once.
TEST_F(ScannerObject, EnumerationWithOnlyUnsupportedModelsAnswersTwo) {
    alpha_->Devices("[Device 0]\nModelCode=0x55\n[Device 1]\nModelCode=0x56\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    EXPECT_EQ(Search(scan), msg::kScannersUnsupported);
    EXPECT_EQ(scan.UnsupportedModels().size(), 2u);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kScannersUnsupported});
}

TEST_F(ScannerObject, EnumerationWithSupportedAndUnsupportedAnswersFour) {
    alpha_->Devices(std::string("[Device 0]\nModelCode=0x55\n") + "[Device 1]\nModelCode=0x3C\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    EXPECT_EQ(Search(scan), msg::kSomeScannersUnsupported);
    // Device 0 is unsupported, so the device opened is device 1.
    EXPECT_EQ(scan.CurrentDevice(), 1);
    // Start-up goes on after telling the operator once.
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kSomeScannersUnsupported});
    EXPECT_TRUE(scan.SomeUnsupported());
}

// Alpha lists 0x52 without supporting it but Gamma supports it, so the device opens through slot 2
// and the search answers with the plain opened outcome.
TEST_F(ScannerObject, ModelUnsupportedInOneEditionButServedByAnotherDoesNotCount) {
    alpha_->Devices("[Device 0]\nModelCode=0x52\n");
    gamma_->Devices("[Device 0]\nModelCode=0x52\n");
    gamma_->Supports(0x52);
    CScan& scan = Make(true, {}, true);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.CurrentSlot(), 2);
}

// Command 0 fails when the 0x41 model is opened, and the search answers that the slide holder is
// not ready instead of finding no scanners.
TEST_F(ScannerObject, ExtendedProtocolModelThatCannotOpenNeedsItsHolder) {
    alpha_->Devices("[Device 0]\nModelCode=0x41\n[Faults]\nFailCommand=0\n");
    alpha_->Supports(0x41);
    EXPECT_EQ(Search(Make()), msg::kSlideHolderNotReady);
}

TEST_F(ScannerObject, AllSevenDeviceSlotsAreListed) {
    std::string ini;
    // The codes are the decimal digits 30 to 36 after 0x, so hex 0x30 to 0x36.
    for (int i = 0; i < 7; ++i) ini += "[Device " + std::to_string(i) + "]\nModelCode=0x" + std::to_string(30 + i) + "\n";
    alpha_->Devices(ini);
    // Only 0x36, the seventh device, is supported: opening it shows device 6 is searched, and the
    // other six are listed as unsupported.
    alpha_->Supports(0x36);
    CScan& scan = Make();
    EXPECT_EQ(Search(scan), msg::kSomeScannersUnsupported);
    EXPECT_EQ(scan.CurrentDevice(), 6);
    EXPECT_EQ(scan.UnsupportedModels().size(), 6u);
}

TEST_F(ScannerObject, MissingEntryPointLeavesTheSlotUnbound) {
    alpha_->Devices(kFlatbed);
    alpha_->Supports(0x3C);
    // Without GetErrorMsg the slot cannot be bound, and no command reaches the manager at all.
    CScan& scan = Make(true, {"GetErrorMsg"});
    EXPECT_EQ(Search(scan), msg::kNoScanners);
    EXPECT_FALSE(scan.BindScannerSlot(0));
    EXPECT_TRUE(CallLog::Codes().empty());
}

TEST_F(ScannerObject, OlderGenerationRemapsHighModelCodesThroughScannerMap) {
    alpha_->Devices("[Device 0]\nModelCode=0xF7\n");
    alpha_->Supports(0x3C);
    alpha_->Supports(0xF7);
    {
        CScan& scan = Make(false);
        EXPECT_EQ(Search(scan), kScannerOpened);
        EXPECT_EQ(scan.ModelCode(), 0xF7);  // no map file yet
    }
    // Older-generation high codes go through the map's Scanner section: key f7 gives 0x3C.
    std::ofstream(root_ / "Scanner.map") << "[Scanner]\nf7=0x3C\n";
    CScan& scan = Make(false);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.ModelCode(), 0x3C);
}

// Profile integers are decimal or "0x" hexadecimal: a leading zero is no
// octal prefix.
TEST_F(ScannerObject, ScannerMapValuesWithALeadingZeroAreDecimal) {
    alpha_->Devices("[Device 0]\nModelCode=0xF7\n");
    alpha_->Supports(0x3C);
    alpha_->Supports(0x30);
    alpha_->Supports(0xF7);
    // 060 read as decimal is 60, that is 0x3C; read as octal it would be 48, that is 0x30. Both
    // are supported so either reading opens, and only the model code tells them apart.
    std::ofstream(root_ / "Scanner.map") << "[Scanner]\nf7=060\n";
    CScan& scan = Make(false);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.ModelCode(), 60) << "read as octal";
}

// Requests snap down to the nearest listed value: 250 to 200, 5000 to 600, an exact 300 stays, and
// 10, below the list, takes the lowest, 50.
TEST_F(ScannerObject, ResolutionsSnapDownToTheListedValues) {
    CScan& scan = Flatbed();
    ASSERT_EQ(scan.Resolutions().size(), 5u);
    EXPECT_EQ(scan.SnapResolution(250), 200);
    EXPECT_EQ(scan.SnapResolution(10), 50);
    EXPECT_EQ(scan.SnapResolution(5000), 600);
    EXPECT_EQ(scan.SnapResolution(300), 300);
}

// With AnyResolution set the listed values no longer limit the request.
TEST_F(ScannerObject, AnyResolutionScannersKeepTheRequest) {
    alpha_->Devices("[Device 0]\nModelCode=0x3C\nAnyResolution=1\nResolutions=100,200\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    ASSERT_TRUE(scan.SelectDevice(0, false));
    EXPECT_EQ(scan.SnapResolution(250), 250);
}

TEST(ScannerDepth, DeepestDepthFromTheCapabilityWord) {
    // The deepest flag in the word wins: 0x8000 with 0x200 is 16 bits, not 10.
    EXPECT_EQ(BitsPerChannelFromCapability(0x8000 | 0x200), 16);
    EXPECT_EQ(BitsPerChannelFromCapability(0x2000 | 0x800), 14);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0800), 12);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0200), 10);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0100), 8);
}

TEST_F(ScannerObject, PreviewWritesThePreviewFieldsAndDownloadsAnEightBitGamma) {
    CScan& scan = Flatbed();
    RasterImage preview;
    ASSERT_TRUE(Preview(scan, kDefaultPicture, false, preview));
    const auto* block = CallLog::Last(kCmdStartScan);
    ASSERT_NE(block, nullptr);
    const uint8_t* b = block->data();
    EXPECT_EQ(Get<uint16_t>(b, kParImageType), 14);
    EXPECT_EQ(Get<uint16_t>(b, kParBitsPerChannel), 8);
    EXPECT_EQ(Get<uint16_t>(b, kParScanFlags), kScanFlagPreview | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kParGammaEntries), 128);  // 65536 entries
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 8499);
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 11699);
    // min(snap(576000/8500 = 67), snap(768000/11700 = 65)) = 50
    EXPECT_EQ(Get<uint16_t>(b, kParResolution), 50);
    EXPECT_EQ(preview.bitsPerSample, 8);
    // Division truncates: 8499 × 50 / 1000 = 424.95 gives 424, and 11699 × 50 / 1000 = 584.95
    // gives the height of 584.
    EXPECT_EQ(preview.width, 424);  // 8499 * 50 / 1000
    EXPECT_EQ(preview.height, 584);
    // One read command per line of the preview, and a single end command after them.
    EXPECT_EQ(CallLog::Count(kCmdReadLines), preview.height);
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
}

TEST_F(ScannerObject, FinalScanWritesTheFinalFieldsAndAnIdentityTable) {
    CScan& scan = Flatbed();
    RasterImage raw;
    ViewRect frame{50, 80, 450, 480};
    ASSERT_TRUE(Scan(scan, frame, kDefaultPicture, false, raw));
    const uint8_t* b = CallLog::Last(kCmdStartScan)->data();
    EXPECT_EQ(Get<uint16_t>(b, kParScanFlags), kScanFlagFinal | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kParBitsPerChannel), 16);
    // left = 50 * 8500 / 576, top = 80 * 11700 / 768, sizes alike
    EXPECT_EQ(Get<uint16_t>(b, kParLeft), 737);
    EXPECT_EQ(Get<uint16_t>(b, kParTop), 1218);
    // Width 400 × 8500 / 576 = 5902.8 gives 5902 and height 400 × 11700 / 768 = 6093.75 gives
    // 6093; right and bottom are start plus size.
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 737 + 5902);
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 1218 + 6093);
    // snap(576000 / (6093 * 80 / 100)) = snap(118) = 100
    EXPECT_EQ(Get<uint16_t>(b, kParResolution), 100);
    EXPECT_EQ(scan.bitsPerChannel(), 16);
    EXPECT_EQ(raw.bitsPerSample, 16);
    EXPECT_GT(raw.width, 0);
    // Rows are packed with no gap: the buffer is exactly the row size times the height.
    EXPECT_EQ(raw.pixels.size(), raw.RowBytes() * static_cast<size_t>(raw.height));
    EXPECT_EQ(CallLog::Count(kCmdExposure), 1);  // the simulated scanner has a calibration mode
}

TEST_F(ScannerObject, ExtendedProtocolModelsStartWithCommand200AndItsBlock) {
    alpha_->Devices("[Device 0]\nModelCode=0x41\nExtendedProtocol=1\nDepthWord=0x2000\nNoise=0\n");
    alpha_->Supports(0x41);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    ASSERT_TRUE(scan.extendedProtocol());
    RasterImage raw;
    // Passing film as true asks for a transparency scan, which the block's options field then
    // carries.
    ASSERT_TRUE(Scan(scan, ViewRect{50, 80, 450, 480}, kDefaultPicture, true, raw));
    EXPECT_EQ(CallLog::Count(kCmdStartScan), 0);
    ASSERT_EQ(CallLog::Count(kCmdStartScanExtended), 1);
    const uint8_t* b = CallLog::Last(kCmdStartScanExtended)->data();
    EXPECT_EQ(Get<uint16_t>(b, kExtImageType), kImageTypeColour);
    EXPECT_EQ(Get<uint16_t>(b, kExtBitsPerChannel), 14);
    EXPECT_EQ(Get<uint16_t>(b, kExtScanFlags), kScanFlagFinal | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kExtGammaEntries), 64);  // 2^14 entries
    EXPECT_EQ(Get<uint16_t>(b, kExtOptions), kOptionTransparency);
    // The media went as a scanner-kind code, not as bit 0x8.
    EXPECT_EQ(Get<uint16_t>(CallLog::Last(kCmdCapabilities)->data(), kCapMode), 2);
    EXPECT_EQ(scan.bitsPerChannel(), 14);
    // Through the identity table of 2^14 entries every sample keeps 14 bits.
    const auto* samples = reinterpret_cast<const uint16_t*>(raw.pixels.data());
    // Noise is off, so no sample above 16383, the largest 14-bit value, shows the table kept 14
    // bits; the byte count over two is the number of 16-bit samples.
    EXPECT_LE(*std::max_element(samples, samples + raw.pixels.size() / 2), 16383);
}

TEST_F(ScannerObject, EmptyFrameShowsMessageAndSendsNothing) {
    CScan& scan = Flatbed();
    size_t before = CallLog::Codes().size();
    RasterImage raw;
    // A frame whose left and right are equal is empty; no command follows, so the log keeps the
    // length it had.
    EXPECT_FALSE(Scan(scan, ViewRect{10, 10, 10, 200}, ViewRect{}, false, raw));
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kEmptyScanRect});
    EXPECT_EQ(CallLog::Codes().size(), before);
}

// Turning to landscape is the engine's: the scanner delivers what it scans.
TEST_F(ScannerObject, ATallFrameComesAsTheScannerDeliversIt) {
    CScan& scan = Flatbed();
    RasterImage raw;
    ASSERT_TRUE(Scan(scan, ViewRect{0, 0, 200, 400}, kDefaultPicture, false, raw));
    // No turning happens here: a 200 by 400 frame arrives taller than wide.
    EXPECT_LT(raw.width, raw.height);
}

TEST_F(ScannerObject, NegativeStatusAtAnyStepEndsTheScanWithTheLibraryText) {
    // How many calls of the command succeed first: enumeration opens the
    // device (commands 0 and 6), and five lines are read before the failure.
    const std::pair<uint16_t, int> steps[] = {
        {kCmdOpen, 1},         {kCmdSelectHolder, 1}, {kCmdCapabilities, 0},       {kCmdReadParameters, 0},
        {kCmdExposure, 0},     {kCmdStartScan, 0},    {kCmdAskCalibrationMode, 0}, {kCmdReadLines, 5},
    };
    // Each round rebuilds the device with one failing command and a fresh log, and clears the
    // search's messages so only the scan's failure is counted.
    for (const auto& [failing, succeeding] : steps) {
        alpha_->Devices(std::string(kFlatbed) + "[Faults]\nFailCommand=" + std::to_string(failing) +
                        "\nFailAfterCalls=" + std::to_string(succeeding) + "\n");
        alpha_->Supports(0x3C);
        CallLog::Codes().clear();
        CScan& scan = Make();
        ASSERT_EQ(Search(scan), kScannerOpened);
        op_.messages.clear();
        RasterImage raw;
        EXPECT_FALSE(Scan(scan, ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw)) << failing;
        // For every failing step listed the scan is closed with exactly one end command.
        EXPECT_EQ(CallLog::Count(kCmdEndScan), 1) << failing;
        ASSERT_EQ(op_.messages.size(), 1u) << failing;
        // Id 0 marks a message made of the library's text, which names the failing command's
        // number.
        EXPECT_EQ(op_.messages[0].id, 0);
        EXPECT_NE(op_.messages[0].text.find(std::to_string(failing)), std::string::npos);
        EXPECT_EQ(raw.width, 0) << failing;
    }
}

TEST_F(ScannerObject, ScanTooLargeForMemoryEndsCleanlyWithMessage2006) {
    alpha_->Devices("[Device 0]\nModelCode=0x3C\nAnyResolution=1\nNoise=0\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    // A view so wide that the whole bed is scanned at about 5000 dpi:
    // 42495 x 58495 pixels of 6 bytes, far more than the program holds.
    const ViewRect view{0, 0, 46795, 64411};
    RasterImage raw;
    // The size is refused before any line is read, yet the scan is still closed with its end
    // command.
    EXPECT_FALSE(Scan(scan, view, view, false, raw));
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kNotEnoughMemory});
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    EXPECT_EQ(CallLog::Count(kCmdReadLines), 0);
    EXPECT_EQ(raw.width, 0);
    EXPECT_TRUE(raw.pixels.empty());
}

// One ceiling for every image the program holds, that of the image files
// ($TQX_MAX_IMAGE_MB over its default): a scan beyond it is refused too.
TEST_F(ScannerObject, AScanBeyondTheImageCeilingIsRefusedWith2006) {
    CScan& scan = Flatbed();
    RasterImage raw;
    ASSERT_TRUE(Scan(scan, ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw));
    const size_t bytes = raw.pixels.size();
    ASSERT_GT(bytes, size_t{2} << 20) << "the test needs a scan of a few megabytes";
    // Bytes over 2 MiB give a floor of at least 2, so the ceiling set is at least 1 MiB and at
    // least one MiB under the scan: a 3.4 MiB scan sets 2.
    setenv("TQX_MAX_IMAGE_MB", std::to_string(bytes / (1u << 20) - 1).c_str(), 1);
    const bool scanned = Scan(scan, ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw);
    // Unset straight after the scan so later tests see the default ceiling.
    unsetenv("TQX_MAX_IMAGE_MB");
    EXPECT_FALSE(scanned);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kNotEnoughMemory});
    // The refused scan also empties the image the first scan filled.
    EXPECT_TRUE(raw.pixels.empty());
}

TEST_F(ScannerObject, FrameBeyondTheViewIsCutAtTheBedEdges) {
    CScan& scan = Flatbed();
    RasterImage raw;
    // The frame starts above and left of the view and runs past its bottom: left and top clamp to
    // 0, right is 300 × 8500 / 576 = 4427, and 900 × 11700 / 768 = 13710 passes the bed, so the
    // bottom stops at 11699.
    ASSERT_TRUE(Scan(scan, ViewRect{-40, -60, 300, 900}, kDefaultPicture, false, raw));
    const uint8_t* b = CallLog::Last(kCmdStartScan)->data();
    EXPECT_EQ(Get<uint16_t>(b, kParLeft), 0);
    EXPECT_EQ(Get<uint16_t>(b, kParTop), 0);
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 4427);  // -40 * 8500 / 576 + 340 * 8500 / 576
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 11699);
}

TEST_F(ScannerObject, ShortReadEndsTheScan) {
    alpha_->Devices(std::string(kFlatbed) + "[Faults]\nShortReadAtLine=20\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    RasterImage raw;
    EXPECT_FALSE(Scan(scan, ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw));
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_NE(op_.messages[0].text.find("fewer lines"), std::string::npos);
    EXPECT_TRUE(raw.pixels.empty());
}

TEST_F(ScannerObject, EscCancelsWithoutAMessage) {
    CScan& scan = Flatbed();
    // The recording operator cancels once progress reaches 30 percent.
    op_.cancelAtPercent = 30;
    const Result<RasterImage> preview = PreviewBed(scan, kDefaultPicture, false, op_);
    EXPECT_TRUE(preview.IsCancelled());
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    // A cancelled result carries an empty message, so the operator is shown nothing.
    EXPECT_EQ(preview.Failure(), Message()) << "nothing to show";
}

TEST_F(ScannerObject, WarmUpWaitsTheRestOfThreeHundredSeconds) {
    CScan& scan = Flatbed();
    // The flatbed's lamp has been on for 290 seconds.
    LampStatus lamp = scan.ReadLampStatus();
    EXPECT_TRUE(lamp.lampControl);
    EXPECT_NEAR(lamp.elapsed, 290, 1);
    // 300 − 290 = 10 seconds remain, or 9 once a second has passed since the lamp was read; -1
    // would mean the preparation failed.
    int remaining = scan.PrepareWarmUp(false).ValueOr(-1);
    EXPECT_GE(remaining, 9);
    EXPECT_LE(remaining, 10);
}

TEST_F(ScannerObject, WarmUpExtendsALampTimerThatWouldEndTooSoon) {
    alpha_->Devices("[Device 0]\nModelCode=0x3C\nLampOnSeconds=100\nLampTimeout=60\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    // A lamp on for 100 seconds leaves 200 of the 300; its 60-second timeout would switch it off
    // before then, so the timeout is raised to kWarmUpSeconds.
    EXPECT_NEAR(scan.PrepareWarmUp(false).ValueOr(-1), 200, 1);
    EXPECT_EQ(scan.ReadLampStatus().timeout, kWarmUpSeconds);
}

TEST_F(ScannerObject, CompleteCalibrationRunsToOneHundred) {
    alpha_->Devices("[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\nFilmHolderFlag=1\n"
                    "CalibrationMillis=50\n");
    alpha_->Supports(0x47);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    EXPECT_TRUE(scan.NeedsCompleteCalibration());
    // Calibration is due for this model, and with no missing adapter it is not asked for first.
    CalibrationCheck check = scan.CheckCalibrationDue();
    EXPECT_TRUE(check.due);
    EXPECT_FALSE(check.adapterPromptFirst);
    CalibrationProgress progress;
    EXPECT_TRUE(scan.RunCompleteCalibration(progress));
    // The progress object is read after the run and ends at 100.
    EXPECT_EQ(progress.Read(), 100);
}

TEST_F(ScannerObject, CalibrationPromptsForAMissingAdapterFirst) {
    alpha_->Devices("[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\nFilmHolderFlag=1\n"
                    "AdapterPresent=0\n");
    alpha_->Supports(0x47);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    // AdapterPresent=0 makes the check ask for the adapter before calibrating.
    CalibrationCheck check = scan.CheckCalibrationDue();
    EXPECT_TRUE(check.due);
    EXPECT_TRUE(check.adapterPromptFirst);
}

}  // namespace
}  // namespace tqx

