// The scanner object's preview and final scan against the simulated scanner
// manager: the command blocks it sends and how a scan ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "base/string_table.h"
#include "scanner_object.h"

namespace tqx::scanner {
namespace {

using namespace scanhost;
using testing::CallLog;
using testing::kFlatbed;
using testing::kScannerOpened;
using testing::ScannerObject;

// The bed is 8500 by 11700 units, and the preview asks for all of it with inclusive right and
// bottom edges, 8499 and 11699.
TEST_F(ScannerObject, PreviewWritesThePreviewFieldsAndDownloadsAnEightBitGamma) {
    CScan& scan = Flatbed();
    engine::RasterImage preview;
    ASSERT_TRUE(Preview(scan, kDefaultPicture, false, preview));
    // The null check guards the reads below: a preview that sent no start command would leave no
    // block to decode.
    const auto* block = CallLog::Last(kCmdStartScan);
    ASSERT_NE(block, nullptr);
    const uint8_t* b = block->data();
    EXPECT_EQ(Get<uint16_t>(b, kParImageType), 14);
    // The preview goes at 8 bits per channel, while the final scan asks for 16.
    EXPECT_EQ(Get<uint16_t>(b, kParBitsPerChannel), 8);
    EXPECT_EQ(Get<uint16_t>(b, kParScanFlags), kScanFlagPreview | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kParGammaEntries), 128);  // 65536 entries
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 8499);
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 11699);
    // min(snap(576000/8500 = 67), snap(768000/11700 = 65)) = 50
    EXPECT_EQ(Get<uint16_t>(b, kParResolution), 50);
    EXPECT_EQ(preview.bitsPerSample, 8);
    EXPECT_EQ(preview.width, 424);  // 8499 * 50 / 1000
    // Likewise 11699 * 50 / 1000 = 584.95, cut to 584: the fraction is dropped, not rounded.
    EXPECT_EQ(preview.height, 584);
    // One read command per delivered row: 584 rows, 584 reads.
    EXPECT_EQ(CallLog::Count(kCmdReadLines), preview.height);
    // The scan is closed exactly once after the last row.
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
}

TEST_F(ScannerObject, FinalScanWritesTheFinalFieldsAndAnIdentityTable) {
    CScan& scan = Flatbed();
    engine::RasterImage raw;
    // The frame is in the picture's units; the block scales them by 8500/576 across and by
    // 11700/768 down.
    base::ViewRect frame{50, 80, 450, 480};
    ASSERT_TRUE(Scan(scan, frame, kDefaultPicture, false, raw));
    const uint8_t* b = CallLog::Last(kCmdStartScan)->data();
    EXPECT_EQ(Get<uint16_t>(b, kParScanFlags), kScanFlagFinal | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kParBitsPerChannel), 16);
    // left = 50 * 8500 / 576, top = 80 * 11700 / 768, sizes alike
    EXPECT_EQ(Get<uint16_t>(b, kParLeft), 737);
    EXPECT_EQ(Get<uint16_t>(b, kParTop), 1218);
    // The 400-unit width becomes 400 * 8500 / 576 = 5902 after truncation and is added to the left
    // edge; the height likewise gives 400 * 11700 / 768 = 6093.
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 737 + 5902);
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 1218 + 6093);
    // snap(576000 / (6093 * 80 / 100)) = snap(118) = 100
    EXPECT_EQ(Get<uint16_t>(b, kParResolution), 100);
    // The scan object keeps the depth of its last scan, 16 here against 8 for the preview.
    EXPECT_EQ(scan.bitsPerChannel(), 16);
    EXPECT_EQ(raw.bitsPerSample, 16);
    EXPECT_GT(raw.width, 0);
    // The buffer holds exactly height rows of RowBytes each, with nothing after the last row.
    EXPECT_EQ(raw.pixels.size(), raw.RowBytes() * static_cast<size_t>(raw.height));
    EXPECT_EQ(CallLog::Count(kCmdExposure), 1);  // the simulated scanner has a calibration mode
}

TEST_F(ScannerObject, ExtendedProtocolModelsStartWithCommand200AndItsBlock) {
    // The device text replaces the flatbed with model 0x41, which has the extended protocol
    // switched on.
    alpha_->Devices("[Device 0]\nModelCode=0x41\nExtendedProtocol=1\nDepthWord=0x2000\nNoise=0\n");
    alpha_->Supports(0x41);
    CScan& scan = Make();
    // The protocol is known only once Search has opened the scanner, so it is checked after.
    ASSERT_EQ(Search(scan), kScannerOpened);
    ASSERT_TRUE(scan.extendedProtocol());
    engine::RasterImage raw;
    // The true argument, false in the flatbed tests, is what turns into kOptionTransparency in the
    // block checked below.
    ASSERT_TRUE(Scan(scan, base::ViewRect{50, 80, 450, 480}, kDefaultPicture, true, raw));
    // The extended model gets command 200 in place of the ordinary start command, never both.
    EXPECT_EQ(CallLog::Count(kCmdStartScan), 0);
    ASSERT_EQ(CallLog::Count(kCmdStartScanExtended), 1);
    const uint8_t* b = CallLog::Last(kCmdStartScanExtended)->data();
    EXPECT_EQ(Get<uint16_t>(b, kExtImageType), kImageTypeColour);
    // The depth comes from the device: 14 bits here, against the flatbed's 16.
    EXPECT_EQ(Get<uint16_t>(b, kExtBitsPerChannel), 14);
    EXPECT_EQ(Get<uint16_t>(b, kExtScanFlags), kScanFlagFinal | kScanFlagGammaFields | kScanFlagGammaSupplied);
    EXPECT_EQ(Get<uint16_t>(b, kExtGammaEntries), 64);  // 2^14 entries
    EXPECT_EQ(Get<uint16_t>(b, kExtOptions), kOptionTransparency);
    // The media went as a scanner-kind code, not as bit 0x8.
    EXPECT_EQ(Get<uint16_t>(CallLog::Last(kCmdCapabilities)->data(), kCapMode), 2);
    EXPECT_EQ(scan.bitsPerChannel(), 14);
    // Through the identity table of 2^14 entries every sample keeps 14 bits.
    const auto* samples = reinterpret_cast<const uint16_t*>(raw.pixels.data());
    // The samples are read as 16-bit words, pixels.size() / 2 of them, and none may exceed 16383,
    // the largest 14-bit value.
    EXPECT_LE(*std::max_element(samples, samples + raw.pixels.size() / 2), 16383);
}

TEST_F(ScannerObject, EmptyFrameShowsMessageAndSendsNothing) {
    CScan& scan = Flatbed();
    size_t before = CallLog::Codes().size();
    engine::RasterImage raw;
    // Left and right are both 10, so the frame has no width; the picture rectangle passed is empty
    // too.
    EXPECT_FALSE(Scan(scan, base::ViewRect{10, 10, 10, 200}, base::ViewRect{}, false, raw));
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kEmptyScanRect});
    // Comparing the log's length before and after shows that no command at all went to the
    // scanner.
    EXPECT_EQ(CallLog::Codes().size(), before);
}

// Turning to landscape is the engine's: the scanner delivers what it scans.

TEST_F(ScannerObject, ATallFrameComesAsTheScannerDeliversIt) {
    CScan& scan = Flatbed();
    engine::RasterImage raw;
    ASSERT_TRUE(Scan(scan, base::ViewRect{0, 0, 200, 400}, kDefaultPicture, false, raw));
    EXPECT_LT(raw.width, raw.height);
}

TEST_F(ScannerObject, NegativeStatusAtAnyStepEndsTheScanWithTheLibraryText) {
    // How many calls of the command succeed first: enumeration opens the
    // device (commands 0 and 6), and five lines are read before the failure.
    const std::pair<uint16_t, int> steps[] = {
        {kCmdOpen, 1},         {kCmdSelectHolder, 1}, {kCmdCapabilities, 0},       {kCmdReadParameters, 0},
        {kCmdExposure, 0},     {kCmdStartScan, 0},    {kCmdAskCalibrationMode, 0}, {kCmdReadLines, 5},
    };
    for (const auto& [failing, succeeding] : steps) {
        // Each case rebuilds the simulated device with a fault section naming the command that
        // fails and after how many successful calls.
        alpha_->Devices(std::string(kFlatbed) + "[Faults]\nFailCommand=" + std::to_string(failing) +
                        "\nFailAfterCalls=" + std::to_string(succeeding) + "\n");
        alpha_->Supports(0x3C);
        // The log is cleared so that the end-scan count covers this case alone.
        CallLog::Codes().clear();
        CScan& scan = Make();
        ASSERT_EQ(Search(scan), kScannerOpened);
        // Messages from enumeration are dropped so that exactly one, from the scan, remains.
        op_.messages.clear();
        engine::RasterImage raw;
        EXPECT_FALSE(Scan(scan, base::ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw)) << failing;
        // Whichever step fails, the scan is still closed once.
        EXPECT_EQ(CallLog::Count(kCmdEndScan), 1) << failing;
        ASSERT_EQ(op_.messages.size(), 1u) << failing;
        // Id 0 marks a text without a string-table id, and it must carry the failing command's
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
    const base::ViewRect view{0, 0, 46795, 64411};
    engine::RasterImage raw;
    // The view serves as both frame and picture, so the whole bed is asked for.
    EXPECT_FALSE(Scan(scan, view, view, false, raw));
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kNotEnoughMemory});
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    // The refusal comes before any line is read, yet the scan is still closed.
    EXPECT_EQ(CallLog::Count(kCmdReadLines), 0);
    EXPECT_EQ(raw.width, 0);
    EXPECT_TRUE(raw.pixels.empty());
}

// One ceiling for every image the program holds, that of the image files
// ($TQX_MAX_IMAGE_MB over its default): a scan beyond it is refused too.
TEST_F(ScannerObject, AScanBeyondTheImageCeilingIsRefusedWith2006) {
    CScan& scan = Flatbed();
    engine::RasterImage raw;
    ASSERT_TRUE(Scan(scan, base::ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw));
    const size_t bytes = raw.pixels.size();
    // At more than 2 MiB, bytes / 2^20 is at least 2, so the ceiling set below is at least 1 MiB.
    ASSERT_GT(bytes, size_t{2} << 20) << "the test needs a scan of a few megabytes";
    // The ceiling is set one MiB under the first scan's whole MiB count: a 5.5 MiB scan gives 5 -
    // 1 = 4, so the identical second scan no longer fits.
    setenv("TQX_MAX_IMAGE_MB", std::to_string(bytes / (1u << 20) - 1).c_str(), 1);
    const bool scanned = Scan(scan, base::ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw);
    // The variable is removed before the checks, so later tests see the default ceiling.
    unsetenv("TQX_MAX_IMAGE_MB");
    EXPECT_FALSE(scanned);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kNotEnoughMemory});
    // raw still held the first scan's pixels; the refused scan leaves it empty.
    EXPECT_TRUE(raw.pixels.empty());
}

TEST_F(ScannerObject, FrameBeyondTheViewIsCutAtTheBedEdges) {
    CScan& scan = Flatbed();
    engine::RasterImage raw;
    // The frame starts left of and above the picture and ends below it.
    ASSERT_TRUE(Scan(scan, base::ViewRect{-40, -60, 300, 900}, kDefaultPicture, false, raw));
    const uint8_t* b = CallLog::Last(kCmdStartScan)->data();
    EXPECT_EQ(Get<uint16_t>(b, kParLeft), 0);
    EXPECT_EQ(Get<uint16_t>(b, kParTop), 0);
    EXPECT_EQ(Get<uint16_t>(b, kParRight), 4427);  // -40 * 8500 / 576 + 340 * 8500 / 576
    // The bottom at 900 lies past the 768-unit picture and is cut to the bed's last row, 11699.
    EXPECT_EQ(Get<uint16_t>(b, kParBottom), 11699);
}

TEST_F(ScannerObject, ShortReadEndsTheScan) {
    alpha_->Devices(std::string(kFlatbed) + "[Faults]\nShortReadAtLine=20\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    engine::RasterImage raw;
    EXPECT_FALSE(Scan(scan, base::ViewRect{50, 80, 450, 480}, kDefaultPicture, false, raw));
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_NE(op_.messages[0].text.find("fewer lines"), std::string::npos);
    EXPECT_TRUE(raw.pixels.empty());
}

TEST_F(ScannerObject, EscCancelsWithoutAMessage) {
    CScan& scan = Flatbed();
    // The recording operator sets its cancel flag once a progress report reaches 30 percent, which
    // stands in for Esc.
    op_.cancelAtPercent = 30;
    const base::Result<engine::RasterImage> preview = PreviewBed(scan, kDefaultPicture, false, op_);
    EXPECT_TRUE(preview.IsCancelled());
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    // A cancelled result carries an empty message, so nothing is shown.
    EXPECT_EQ(preview.Failure(), base::Message()) << "nothing to show";
}

}  // namespace
}  // namespace tqx::scanner
