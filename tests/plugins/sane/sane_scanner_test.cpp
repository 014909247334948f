// The scanner object, unchanged, over the scanner manager over SANE and
// SANE's test backend.
#include <gtest/gtest.h>
#include <sane/sane.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "base/string_table.h"
#include "comma_locale.h"
#include "core/scanner_report.h"
#include "model_families.h"
#include "recording_operator.h"
#include "sane_fixture.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/view_scans.h"
#include "scanner_fixture.h"

namespace tqx {
namespace {

using namespace scanhost;
using testing::CallLog;

const base::ViewRect kView = scanner::kDefaultPicture;
// The test backend's bed is 200 mm square: 7874 thousandths of an inch.
constexpr int kBed = 7874;

// The test backend's reader thread is cancelled asynchronously; cancelled
// while it still sets itself up (right after the scan started) it can be
// caught inside malloc and never end. The end of the progress, which comes
// before the scan is ended, gives it time to settle.
class SettlingOperator : public testing::RecordingOperator {
public:
    void EndProgress() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RecordingOperator::EndProgress();
    }
};

class SaneScanner : public ::testing::Test {
protected:
    void SetUp() override {
        CallLog::Codes().clear();
        CallLog::Blocks().clear();
        root_ = testing::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        scan_.reset();
        edition_.reset();
        std::filesystem::remove_all(root_);
    }

    // Enumerates with the test backend configured by the extra test.conf lines.
    scanner::CScan& Open(const std::string& testConf = {}, int expected = testing::kScannerOpened,
                         bool backend = true) {
        testing::UseTestBackend(testConf, backend);
        // Each load its own copy: a copy still mapped is never overwritten.
        edition_ = std::make_unique<testing::SaneEdition>(root_ / std::to_string(++loads_));
        scanner::ScannerSlots slots;
        slots[0] = edition_->Load();
        scan_ = std::make_unique<scanner::CScan>(slots, true, root_);
        const base::Status found = scan_->EnumerateScanners();
        op_.Show(found);
        EXPECT_EQ(testing::SearchOutcome(found), expected);
        return *scan_;
    }

    // The frame scanned as the scan step scans it; a failure is shown.
    bool Scan(scanner::CScan& scan, const base::ViewRect& frame, engine::RasterImage& raw, bool film = false) {
        base::Result<engine::RasterImage> scanned = scanner::ScanFrame(scan, frame, kView, film, op_);
        op_.Show(scanned);
        raw = scanned ? std::move(scanned).Value() : engine::RasterImage{};
        return scanned.Ok();
    }

    std::filesystem::path root_;
    int loads_ = 0;
    std::unique_ptr<testing::SaneEdition> edition_;
    SettlingOperator op_;
    std::unique_ptr<scanner::CScan> scan_;
};

TEST_F(SaneScanner, ListsTheBackendsDevicesAsTheGenericScannerNamedByVendorAndModel) {
    scanner::CScan& scan = Open();
    EXPECT_EQ(scan.CurrentDevice(), 0);
    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(scan.Devices(0)[static_cast<size_t>(d)].Present());
        EXPECT_EQ(scan.DeviceName(d), "Noname frontend-tester");
        EXPECT_EQ(scan.DeviceModelCode(d), scanner::kGenericScannerModel);
        EXPECT_EQ(scan.DeviceModelVariant(d), scanner::kGenericScannerVariant);
    }
    EXPECT_FALSE(scan.Devices(0)[2].Present());
    ASSERT_TRUE(scan.SelectDevice(1, false));
    EXPECT_EQ(scan.bitsPerChannel(), 16);  // the backend offers depth 16
    EXPECT_EQ(scan.BedWidth(), kBed);
    EXPECT_EQ(scan.BedHeight(), kBed);
    // Its sources are a flatbed and a feeder: no transparency adapter.
    EXPECT_EQ(scan.CapabilityFlags() & (kFlagTransparencyAdapter | kFlagAdapterPresent), 0u);
    EXPECT_TRUE(op_.messages.empty());
}

TEST_F(SaneScanner, WithoutDevicesNothingIsFound) { Open({}, base::msg::kNoScanners, false); }

TEST_F(SaneScanner, GenericScannerIsInNoCurveFamilyAndNoSpecialModel) {
    const int32_t id = profgen::MakeModelId(scanner::kGenericScannerModel, scanner::kGenericScannerVariant);
    EXPECT_EQ(profgen::TableFamily(id), profgen::Family::None);
    EXPECT_EQ(profgen::ResourceFamily(id), profgen::Family::None);
    EXPECT_FALSE(scanner::IsExtendedProtocolModel(scanner::kGenericScannerModel));
    EXPECT_FALSE(scanner::IsCalibrationModel(scanner::kGenericScannerModel, scanner::kGenericScannerVariant, true));
    EXPECT_NE(scanner::kGenericScannerModel, scanner::kReversedRotationModel);
    // The staged edition names it, so enumeration supports it.
    auto models = scanner::ReadSupportedModels(testing::StagedSaneEdition());
    EXPECT_TRUE(scanner::IsSupported(models, scanner::kGenericScannerModel, scanner::kGenericScannerVariant, true));
    EXPECT_TRUE(scanner::IsSupported(models, scanner::kGenericScannerModel, scanner::kGenericScannerVariant, false));
}

TEST_F(SaneScanner, ResolutionsComeFromTheOptionsRangeAndSnapDown) {
    scanner::CScan& scan = Open();
    ASSERT_TRUE(scan.SelectDevice(0, false));
    ASSERT_EQ(scan.Resolutions().size(), 24u);
    EXPECT_EQ(scan.Resolutions().front(), 50);
    EXPECT_EQ(scan.Resolutions().back(), 1200);
    EXPECT_EQ(scan.SnapResolution(275), 250);
    EXPECT_EQ(scan.SnapResolution(10), 50);
    EXPECT_EQ(scan.SnapResolution(5000), 1200);
    EXPECT_EQ(scan.SnapResolution(600), 600);
}

TEST_F(SaneScanner, ContinuousRangeAcceptsAnyResolution) {
    scanner::CScan& scan = Open("resolution_min 1.0\nresolution_max 9600.0\nresolution_quant 0.0\n");
    ASSERT_TRUE(scan.SelectDevice(0, false));
    EXPECT_NE(scan.CapabilityFlags() & kFlagAnyResolution, 0u);
    EXPECT_EQ(scan.SnapResolution(333), 333);
}

TEST_F(SaneScanner, PreviewIsTheWholeBedInEightBitsThroughTheDownloadedTable) {
    scanner::CScan& scan = Open("test-picture \"Solid white\"\n");
    const base::Result<engine::RasterImage> previewed = scanner::PreviewBed(scan, kView, false, op_);
    ASSERT_TRUE(previewed) << previewed.Failure().Text();
    const engine::RasterImage& preview = *previewed;
    // min(snap(576000 / 7874), snap(768000 / 7874)) = snap(73) = 50 dpi over 200 mm
    EXPECT_EQ(Get<uint16_t>(CallLog::Last(kCmdStartScan)->data(), kParResolution), 50);
    EXPECT_EQ(preview.bitsPerSample, 8);
    EXPECT_EQ(preview.width, 393);
    EXPECT_EQ(preview.height, 393);
    EXPECT_TRUE(std::all_of(preview.pixels.begin(), preview.pixels.end(), [](uint8_t v) { return v == 255; }));
    EXPECT_EQ(CallLog::Count(kCmdReadLines), preview.height);
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
}

TEST_F(SaneScanner, SixteenBitColourScanOfASubRectangleHasTheRequestedSize) {
    scanner::CScan& scan = Open();
    engine::RasterImage raw;
    ASSERT_TRUE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw));
    const uint8_t* b = CallLog::Last(kCmdStartScan)->data();
    const int left = Get<uint16_t>(b, kParLeft), right = Get<uint16_t>(b, kParRight);
    const int top = Get<uint16_t>(b, kParTop), bottom = Get<uint16_t>(b, kParBottom);
    const int dpi = Get<uint16_t>(b, kParResolution);
    EXPECT_EQ(left, 100 * kBed / 576);
    EXPECT_EQ(top, 200 * kBed / 768);
    EXPECT_EQ(dpi, 150);  // snap(576000 / (4101 * 80 / 100)) = snap(175)
    EXPECT_NEAR(raw.width, (right - left) * dpi / 1000, 1);
    EXPECT_NEAR(raw.height, (bottom - top) * dpi / 1000, 1);
    EXPECT_EQ(scan.bitsPerChannel(), 16);
    EXPECT_EQ(raw.bitsPerSample, 16);
    ASSERT_EQ(raw.pixels.size(), raw.RowBytes() * static_cast<size_t>(raw.height));
    // Real 16-bit data, not 8-bit values widened.
    const auto* samples = reinterpret_cast<const uint16_t*>(raw.pixels.data());
    std::set<uint16_t> values(samples, samples + raw.pixels.size() / 2);
    EXPECT_GT(values.size(), 256u);
}

TEST_F(SaneScanner, FilmWithoutATransparencyUnitIsRefusedWithTheManagersText) {
    scanner::CScan& scan = Open();
    engine::RasterImage raw;
    EXPECT_FALSE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw, true));
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_EQ(op_.messages[0].text, "The scanner has no transparency adapter.");
}

TEST_F(SaneScanner, CancelInTheMiddleEndsTheScanAndTheNextOneRuns) {
    scanner::CScan& scan = Open();
    op_.cancelAtPercent = 50;
    engine::RasterImage raw;
    EXPECT_FALSE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw));
    EXPECT_TRUE(raw.pixels.empty());
    EXPECT_TRUE(op_.messages.empty());
    EXPECT_EQ(CallLog::Count(kCmdEndScan), 1);
    const int linesRead = CallLog::Count(kCmdReadLines);
    EXPECT_GT(linesRead, 100);
    EXPECT_LT(linesRead, 200);  // of 307
    op_.cancelAtPercent = -1;
    op_.cancel = false;
    ASSERT_TRUE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw));
    EXPECT_EQ(raw.height, 307);
}

TEST_F(SaneScanner, BackendErrorWhileReadingEndsTheScanWithItsText) {
    // The backend answers every read with the status; "EOF" is a frame that
    // ends before the lines it announced.
    const std::pair<const char*, std::string> cases[] = {
        {"SANE_STATUS_IO_ERROR", sane_strstatus(SANE_STATUS_IO_ERROR)},
        {"SANE_STATUS_JAMMED", sane_strstatus(SANE_STATUS_JAMMED)},
        {"SANE_STATUS_EOF", "The scanner ended the scan before its last line."},
    };
    for (const auto& [status, text] : cases) {
        CallLog::Codes().clear();
        op_.messages.clear();
        scan_.reset();
        edition_.reset();
        scanner::CScan& scan = Open(std::string("read-status-code \"") + status + "\"\n");
        const int progressEnded = op_.progressEnded;
        engine::RasterImage raw;
        EXPECT_FALSE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw)) << status;
        EXPECT_EQ(raw.width, 0) << status;
        ASSERT_EQ(op_.messages.size(), 1u) << status;
        EXPECT_EQ(op_.messages[0].text, text);
        EXPECT_EQ(CallLog::Count(kCmdReadLines), 1) << status;
        EXPECT_EQ(CallLog::Count(kCmdEndScan), 1) << status;
        EXPECT_EQ(op_.progressEnded, progressEnded + 1) << status;
    }
}

TEST_F(SaneScanner, NoWarmUpAndNoCalibrationForADeviceWithout) {
    scanner::CScan& scan = Open();
    EXPECT_FALSE(scan.ReadLampStatus().lampControl);
    EXPECT_EQ(scan.PrepareWarmUp(false).ValueOr(-1), 0);
    EXPECT_FALSE(scan.NeedsCompleteCalibration());
    // The final scan asks for a calibration mode and sends no exposure.
    engine::RasterImage raw;
    ASSERT_TRUE(Scan(scan, base::ViewRect{100, 200, 400, 400}, raw));
    EXPECT_EQ(CallLog::Count(kCmdAskCalibrationMode), 1);
    EXPECT_EQ(CallLog::Count(kCmdExposure), 0);
}

// SANE has no windows: the manager says so, and the program shows what it
// reports of the device in a window of its own.
TEST_F(SaneScanner, HasNoWindowOfItsOwnAndReportsTheDeviceForTheProgramsWindow) {
    scanner::CScan& scan = Open();
    EXPECT_EQ(scan.EntryPoints().showScannerInfo(nullptr), kNoOwnWindow);
    EXPECT_EQ(scan.EntryPoints().showInterfaceInfo(), kNoOwnWindow);
    ASSERT_TRUE(scan.ProbeDevice(0, scan.CurrentDevice()));
    core::ScannerReport report = core::DescribeSelectedScanner(scan);
    EXPECT_FALSE(report.name.empty());
    auto value = [&](int label) {
        for (const core::ScannerFact& fact : report.facts)
            if (fact.labelId == label) return fact.value;
        return std::string();
    };
    EXPECT_EQ(value(base::ui::kInfoModel), "0060_0000");
    EXPECT_EQ(value(base::ui::kInfoSystemName), "test:0");
    EXPECT_EQ(value(base::ui::kInfoLamp), base::StringText(base::ui::kInfoNoLampControl));
    EXPECT_EQ(value(base::ui::kInfoBed), "7.87 x 7.87 inches");
    EXPECT_EQ(scan.EntryPoints().showScsiProbe(nullptr), kNoOwnWindow);
    // The desktop program runs in the user's locale; its window writes the
    // bed as every other number of the program, with a full stop.
    testing::CommaLocale comma;
    if (!comma.Active()) return;
    report = core::DescribeSelectedScanner(scan);
    EXPECT_EQ(value(base::ui::kInfoBed), "7.87 x 7.87 inches");
}

}  // namespace
}  // namespace tqx
