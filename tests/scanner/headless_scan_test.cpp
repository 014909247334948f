// The operator's first step without a window, against the simulated scanner:
// preview the bed, propose the frame, scan it and build the planes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sampling/frame_proposal.h"
#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "recording_operator.h"
#include "scanner/cscan.h"
#include "scanner_fixture.h"
#include "synthetic/synth_scan.h"

namespace tqx {
namespace {

using namespace scanhost;
using testing::Edition;
namespace fs = std::filesystem;

const std::string kTargetFile = std::string(TQX_STAGE_DIR) + "/TQX/Q60/R080311.Q60";

// The device codes the simulated scanner gives a gray step, noise-free.
std::array<long, 3> NeutralCodes(int step) {
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    int n = PreparseTargetData(kTargetFile, 16, neutrals, measurements);
    bool kodak = UpdateKodakFlag(kTargetFile, false);
    PatchReferenceArray reference(n);
    ReadReferenceData(kTargetFile, n, kodak, reference);
    size_t grid = PatchLayout::For(n, kodak).GridPositions().size();
    const auto& r = reference.records[grid + static_cast<size_t>(step)];
    auto codes = synth::DeviceCodes(synth::DefaultResponse(), r.X, r.Y, r.Z);
    return {std::lround(codes[0]), std::lround(codes[1]), std::lround(codes[2])};
}

// Pixels of the raw plane that read as the codes, within one code.
int PixelsShowing(const TargetImage& image, const std::array<long, 3>& codes) {
    int count = 0;
    for (size_t i = 0; i < image.SampleCount(); i += 3) {
        bool same = true;
        for (size_t c = 0; c < 3; ++c) same = same && std::labs(image.raw16[i + c] - codes[c]) <= 1;
        count += same;
    }
    return count;
}

TEST(HeadlessScan, PreviewFrameAndScanGiveThePlanesTheEngineSamples) {
    fs::path root = testing::FreshFolder("headless");
    {
        Edition alpha(root, "Opticap Alpha");
        alpha.Devices("[Device 0]\nModelCode=0x3C\nModelVariant=1\nResolutions=50,100,200,300,600\n"
                      "DepthWord=0x8000\nNoise=0\nTarget=R080311.Q60\nTargetLeft=1500\nTargetTop=3000\n"
                      "TargetWidth=6000\nTargetAngle=0.4\n");
        alpha.Supports(0x3C);
        ScannerSlots slots;
        slots[0] = alpha.Load<0>();
        testing::RecordingOperator op;
        CScan scan(slots, true, op, root);
        ASSERT_EQ(scan.EnumerateScanners(), kScannerOpen);

        const ViewRect view{0, 0, 576, 768};
        RasterImage preview;
        ASSERT_TRUE(scan.Preview(view, false, preview));
        ViewRect proposed = ProposeFrame(preview);
        // The chart, not the centred half that a failed detection gives.
        ViewRect half = CentredHalf(preview.width, preview.height);
        EXPECT_FALSE(proposed.left == half.left && proposed.right == half.right);
        auto sx = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Width() / preview.width); };
        auto sy = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Height() / preview.height); };
        ViewRect frame{sx(proposed.left), sy(proposed.top), sx(proposed.right), sy(proposed.bottom)};

        TargetImage image;
        ASSERT_TRUE(scan.Scan(frame, view, false, 0, false, image, {}));
        EXPECT_TRUE(op.messages.empty());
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
        EXPECT_GT(PixelsShowing(image, NeutralCodes(kNeutralCount - 1)), 200);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace tqx
