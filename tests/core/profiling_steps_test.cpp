// The long steps of profiling against the simulated scanner: the preview
// and the frame proposed on it, the scan made into the planes the engine
// samples, turned to landscape, and what a failing scan tells the operator.
#include "core/profiling_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/string_table.h"
#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "engine/sampling/frame_proposal.h"
#include "recording_operator.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/view_scans.h"
#include "scanner_fixture.h"
#include "synthetic/synth_scan.h"

namespace tqx::core {
namespace {

using namespace scanhost;
using testing::Edition;
namespace fs = std::filesystem;

const std::string kTargetFile = std::string(TQX_STAGE_DIR) + "/TQX/Q60/R080311.Q60";

// The device codes the simulated scanner gives a gray step, noise-free.
std::array<long, 3> NeutralCodes(int step) {
    engine::NeutralTable neutrals{};
    engine::MeasurementTable measurements{};
    int n = engine::PreparseTargetData(kTargetFile, 16, neutrals, measurements).ValueOr(0);
    bool kodak = engine::UpdateKodakFlag(kTargetFile, false);
    engine::PatchReferenceArray reference(n);
    (void)engine::ReadReferenceData(kTargetFile, n, kodak, reference);
    size_t grid = engine::PatchLayout::For(n, kodak).GridPositions().size();
    const auto& r = reference.records[grid + static_cast<size_t>(step)];
    auto codes = synth::DeviceCodes(synth::DefaultResponse(), r.X, r.Y, r.Z);
    return {std::lround(codes[0]), std::lround(codes[1]), std::lround(codes[2])};
}

// Pixels of the raw plane that read as the codes, within one code.
int PixelsShowing(const engine::TargetImage& image, const std::array<long, 3>& codes) {
    int count = 0;
    for (size_t i = 0; i < image.SampleCount(); i += 3) {
        bool same = true;
        for (size_t c = 0; c < 3; ++c) same = same && std::labs(image.raw16[i + c] - codes[c]) <= 1;
        count += same;
    }
    return count;
}

TEST(ProfilingSteps, PreviewFrameAndScanGiveThePlanesTheEngineSamples) {
    fs::path root = testing::FreshFolder("headless");
    {
        Edition alpha(root, "Opticap Alpha");
        alpha.Devices("[Device 0]\nModelCode=0x3C\nModelVariant=1\nResolutions=50,100,200,300,600\n"
                      "DepthWord=0x8000\nNoise=0\nTarget=R080311.Q60\nTargetLeft=1500\nTargetTop=3000\n"
                      "TargetWidth=6000\nTargetAngle=0.4\n");
        alpha.Supports(0x3C);
        scanner::ScannerSlots slots;
        slots[0] = alpha.Load<0>();
        testing::RecordingOperator op;
        scanner::CScan scan(slots, true, root);
        ASSERT_TRUE(scan.EnumerateScanners());

        const base::ViewRect view{0, 0, 576, 768};
        const base::Result<engine::RasterImage> previewed = PreviewStep{&scan, view, false}.Run(op);
        ASSERT_TRUE(previewed) << previewed.Failure().Text();
        const engine::RasterImage& preview = *previewed;
        base::ViewRect proposed = engine::ProposeFrame(preview);
        // The chart, not the centred half that a failed detection gives.
        base::ViewRect half = engine::CentredHalf(preview.width, preview.height);
        EXPECT_FALSE(proposed.left == half.left && proposed.right == half.right);
        auto sx = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Width() / preview.width); };
        auto sy = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Height() / preview.height); };
        base::ViewRect frame{sx(proposed.left), sy(proposed.top), sx(proposed.right), sy(proposed.bottom)};

        const base::Result<engine::TargetImage> scanned = ScanStep{&scan, frame, view, false, 0, false}.Run(op);
        ASSERT_TRUE(scanned) << scanned.Failure().Text();
        EXPECT_TRUE(scanned.Notices().empty());
        const engine::TargetImage& image = *scanned;
        EXPECT_EQ(op.waitCursor, (std::vector<bool>{true, false, true, false}));
        ASSERT_EQ(image.bitsPerChannel, 16);
        EXPECT_GT(image.width, image.height);
        ASSERT_EQ(image.raw16.size(), image.SampleCount());
        ASSERT_EQ(image.sampling.size(), image.SampleCount());
        EXPECT_EQ(image.present.size(), image.SampleCount());
        EXPECT_TRUE(image.display.empty()) << "made only for a view that asks for it";

        // The gamma table of a reflective scan at full depth: 1/1.8.
        ASSERT_EQ(image.gamma.size(), 3 * image.GammaEntries());
        EXPECT_EQ(image.gamma[65535], 65535);
        EXPECT_NEAR(image.gamma[32768], 65535 * std::pow(0.5, 1 / 1.8), 1.0);
        // Sampling = raw through the table, the low 8 bits dropped.
        size_t mismatches = 0;
        for (size_t i = 0; i < image.SampleCount(); ++i) {
            size_t channel = i % 3;
            uint16_t through = image.gamma[channel * image.GammaEntries() + image.raw16[i]];
            mismatches += image.sampling[i] != (through >> 8);
        }
        EXPECT_EQ(mismatches, 0u);

        // The raw plane is linear (identity table downloaded): whole patches
        // of the lightest and darkest gray steps read as the device codes.
        EXPECT_GT(PixelsShowing(image, NeutralCodes(0)), 200);
        EXPECT_GT(PixelsShowing(image, NeutralCodes(engine::kNeutralCount - 1)), 200);
    }
    fs::remove_all(root);
}

// One simulated scanner in an edition folder of its own.
class ScanSteps : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        alpha_ = std::make_unique<Edition>(root_, "Opticap Alpha");
    }
    void TearDown() override {
        scan_.reset();
        alpha_.reset();
        fs::remove_all(root_);
    }

    scanner::CScan& Scanner(uint16_t code, const std::string& devices) {
        alpha_->Devices("[Device 0]\nModelCode=" + std::to_string(code) + "\n" + devices);
        alpha_->Supports(code);
        scanner::ScannerSlots slots;
        slots[0] = alpha_->Load<0>();
        scan_ = std::make_unique<scanner::CScan>(slots, true, root_);
        EXPECT_TRUE(scan_->EnumerateScanners());
        return *scan_;
    }

    fs::path root_;
    std::unique_ptr<Edition> alpha_;
    std::unique_ptr<scanner::CScan> scan_;
    testing::RecordingOperator op_;
};

// A frame taller than wide on the bed: the image is turned by 90 degrees,
// by 270 for the one model that delivers film scans of other makers'
// targets the other way round.
TEST_F(ScanSteps, TallScansAreTurnedToLandscapeTheReversedModelsFilmTheOtherWay) {
    auto scanTall = [&](uint16_t code, int mediaIndex, bool kodak) {
        scanner::CScan& scan =
            Scanner(code, "Noise=0\nTarget=R080311.Q60\nTargetLeft=0\nTargetTop=0\nTargetWidth=3000\n");
        base::Result<engine::TargetImage> image =
            ScanStep{&scan, {0, 0, 100, 300}, scanner::kDefaultPicture, false, mediaIndex, kodak}.Run(op_);
        EXPECT_TRUE(image) << image.Failure().Text();
        return image ? std::move(image).Value() : engine::TargetImage{};
    };
    const engine::TargetImage normal = scanTall(0x3C, 1, false);
    EXPECT_GT(normal.width, normal.height);
    const engine::TargetImage reversed = scanTall(scanner::kReversedRotationModel, 1, false);
    ASSERT_EQ(normal.width, reversed.width);
    ASSERT_EQ(normal.height, reversed.height);
    // 90 and 270 degrees differ by a half turn: the first pixel of one is the
    // last pixel of the other.
    const size_t last = normal.SampleCount() - 3;
    EXPECT_EQ(normal.raw16[0], reversed.raw16[last]);
    EXPECT_EQ(normal.raw16[last], reversed.raw16[0]);
    // Its reflective scans, and film of a Kodak target, turn as every other's.
    const std::pair<int, bool> turnedAsEveryOthers[] = {{0, false}, {1, true}};
    for (const auto& [mediaIndex, kodak] : turnedAsEveryOthers)
        EXPECT_EQ(scanTall(scanner::kReversedRotationModel, mediaIndex, kodak).raw16[0], normal.raw16[0]);
}

TEST_F(ScanSteps, AFourteenBitScanHasItsGammaTableAtItsOwnDepth) {
    scanner::CScan& scan = Scanner(0x41, "ExtendedProtocol=1\nDepthWord=0x2000\nNoise=0\n");
    const base::Result<engine::TargetImage> image =
        ScanStep{&scan, {50, 80, 450, 480}, scanner::kDefaultPicture, true, 1, false}.Run(op_);
    ASSERT_TRUE(image) << image.Failure().Text();
    EXPECT_EQ(image->bitsPerChannel, 14);
    EXPECT_EQ(image->gamma.size(), 3u << 14);
    EXPECT_EQ(image->gamma[image->GammaEntries() - 1], image->MaxRawValue());
    EXPECT_EQ(image->sampling.size(), image->SampleCount());
}

// What went wrong reaches the operator as the layer that found it put it:
// the scanner manager's own text, word for word, and the program's message
// by its id, each once, after the scanner was told that the scan is off.
TEST_F(ScanSteps, AFailedScanReachesTheOperatorAsTheScannerObjectReturnedIt) {
    scanner::CScan& scan = Scanner(0x3C, "Noise=0\n[Faults]\nFailCommand=4\nFailAfterCalls=5\n");
    const base::Result<engine::TargetImage> failed =
        ScanStep{&scan, {50, 80, 450, 480}, scanner::kDefaultPicture, false, 0, false}.Run(op_);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.IsCancelled());
    op_.Show(failed);
    ASSERT_EQ(op_.shown.size(), 1u);
    EXPECT_EQ(op_.shown[0], failed.Failure());
    EXPECT_EQ(op_.shown[0].id, 0) << "the manager's words, not the program's";
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_EQ(op_.messages[0].text, failed.Failure().detail);
    EXPECT_NE(op_.messages[0].text.find("4"), std::string::npos) << op_.messages[0].text;
    EXPECT_EQ(testing::CallLog::Count(kCmdEndScan), 1);
    EXPECT_EQ(op_.waitCursor.back(), false);

    // More than the program holds: message 2006 and nothing read.
    testing::CallLog::Codes().clear();
    scanner::CScan& wide = Scanner(0x3C, "AnyResolution=1\nNoise=0\n");
    const base::ViewRect view{0, 0, 46795, 64411};
    const base::Result<engine::TargetImage> tooLarge = ScanStep{&wide, view, view, false, 0, false}.Run(op_);
    EXPECT_EQ(tooLarge.Failure(), base::Message(base::msg::kNotEnoughMemory));
    EXPECT_EQ(testing::CallLog::Count(kCmdReadLines), 0);
}

// Esc between the lines ends the step as cancelled: no message, no image.
TEST_F(ScanSteps, ACancelledScanHasNothingToShow) {
    scanner::CScan& scan = Scanner(0x3C, "Noise=0\n");
    op_.cancelAtPercent = 30;
    const base::Result<engine::TargetImage> cancelled =
        ScanStep{&scan, {50, 80, 450, 480}, scanner::kDefaultPicture, false, 0, false}.Run(op_);
    EXPECT_TRUE(cancelled.IsCancelled());
    op_.Show(cancelled);
    EXPECT_TRUE(op_.shown.empty());
    EXPECT_EQ(testing::CallLog::Count(kCmdEndScan), 1);
}

}  // namespace
}  // namespace tqx::core
