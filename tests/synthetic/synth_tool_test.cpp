/*
 * Runs the built tqx-synthscan tool as a child process and checks what it writes and prints.
 * RunTool captures the tool's standard output and exit code. The fixture skips every test when the
 * tool is missing and gives each test a private temporary directory, removed afterwards. One test
 * reads the written 16-bit TIFF back through the engine, applies the six mark coordinates the tool
 * printed, and checks every patch and gray step against the device codes of the reference file's
 * XYZ. The other test checks exit code 2 for unusable arguments and 1 for failures with usable
 * ones.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/planes/image_file.h"
#include "image_file_calls.h"
#include "engine/sampling/patch_sampling.h"
#include "engine/reference/reference_data.h"
#include "synthetic/synth_scan.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(TQX_BINARY_DIR) / "tools" / "synthscan" / "tqx-synthscan";
const fs::path kTargets = fs::path(TQX_SOURCE_DIR) / "data" / "Q60";

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult RunTool(const std::string& arguments) {
    RunResult result;
    // Standard error is discarded, so the captured output holds only what the tool prints on
    // standard output.
    const std::string command = kTool.string() + " " + arguments + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // If the pipe cannot be opened, the status stays -1.
    if (!pipe) {
        return result;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        result.out += buffer;
    }
    const int raw = ::pclose(pipe);
    // A tool that did not exit normally, for example one killed by a signal, also gives -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class SynthToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) {
            GTEST_SKIP() << "tqx-synthscan is not built";
        }
        // The process id keeps the directories of test runs going at once apart.
        dir_ = fs::temp_directory_path() / ("tqx_synth_tool_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The printed marks and the written file belong together, and the patches
// carry the reference file's colours in its layout.
TEST_F(SynthToolTest, WritesAScanWhoseMarksFindTheReferenceColours) {
    for (const char* name : {"R080311.Q60", "Q60R1_200402.Q60"}) {
        SCOPED_TRACE(name);
        const fs::path target = kTargets / name;
        const fs::path out = dir_ / "scan.tif";
        const RunResult run = RunTool("--target " + target.string() + " --out " + out.string() +
                                  " --width 1200 --height 800 --angle -1.2 --noise 30 --seed 5");
        ASSERT_EQ(run.status, 0);
        engine::RegistrationMarks marks;
        // The tool prints the UL, UR and BR marks as six comma-separated integers, and all six
        // must be read.
        ASSERT_EQ(std::sscanf(run.out.c_str(), "%d,%d,%d,%d,%d,%d", &marks.UL.x, &marks.UL.y, &marks.UR.x,
                              &marks.UR.y, &marks.BR.x, &marks.BR.y),
                  6)
            << run.out;

        engine::RasterImage raster;
        std::string error;
        ASSERT_TRUE(testing::ReadImageInto(out, raster, error)) << error;
        EXPECT_EQ(raster.width, 1200);
        EXPECT_EQ(raster.bitsPerSample, 16);
        engine::TargetImage image;
        ASSERT_TRUE(testing::LoadRawPlaneInto(raster, 0, image, error)) << error;
        image.marks = marks;

        engine::NeutralTable neutrals{};
        engine::MeasurementTable measurements{};
        // The reference is read the way the program reads it, so that the records' order matches
        // the layout used below.
        const int count = engine::PreparseTargetData(target.string(), 16, neutrals, measurements).ValueOr(0);
        const bool kodak = engine::UpdateKodakFlag(target.string(), true);
        engine::PatchReferenceArray reference(count);
        ASSERT_TRUE(engine::ReadReferenceData(target.string(), count, kodak, reference));
        ASSERT_EQ(reference.StoredRecords(), count);
        ASSERT_TRUE(engine::SamplingAreaInside(image, count, kodak));

        const engine::GridGeometry grid = engine::MeasureGrid(marks);
        const synth::DeviceResponse response = synth::DefaultResponse();
        const auto positions = engine::PatchLayout::For(count, kodak).GridPositions();
        // Record m is a grid patch in layout order for m below the position count, and a gray step
        // after that.
        for (size_t m = 0; m < positions.size() + engine::kNeutralCount; ++m) {
            const base::PixelPoint centre =
                m < positions.size() ? engine::PatchCentre(grid, marks, positions[m].row, positions[m].column)
                                     : engine::NeutralCentre(grid, marks, static_cast<int>(m - positions.size()));
            uint16_t rgb[3];
            ASSERT_TRUE(engine::SampleRawWindow(image, centre, rgb));
            const PatchReference& r = reference.records[m];
            const auto codes = synth::DeviceCodes(response, r.X, r.Y, r.Z);
            for (int c = 0; c < 3; ++c) {
                // A tolerance of 20 codes covers the noise of 30 requested above.
                ASSERT_NEAR(rgb[c], codes[c], 20.0) << "record " << m << " channel " << c;
            }
        }
    }
}

TEST_F(SynthToolTest, BadArgumentsAndTargetsAreReported) {
    const std::string out = (dir_ / "scan.tif").string();
    // Status 2 means unusable arguments: a missing target, a width that is not a number, or a scan
    // taller than it is wide.
    EXPECT_EQ(RunTool("--out " + out).status, 2) << "no target";
    EXPECT_EQ(RunTool("--target x --out " + out + " --width many").status, 2);
    EXPECT_EQ(RunTool("--target x --out " + out + " --width 800 --height 1200").status, 2) << "portrait";
    // Status 1 means a failure with usable arguments: a target that does not exist, a scan too
    // small for the target, or an output directory that does not exist.
    EXPECT_EQ(RunTool("--target " + (dir_ / "none.Q60").string() + " --out " + out).status, 1);
    const std::string good = "--target " + (kTargets / "R080311.Q60").string();
    EXPECT_EQ(RunTool(good + " --out " + out + " --width 200 --height 100").status, 1) << "too small";
    EXPECT_EQ(RunTool(good + " --out " + (dir_ / "no" / "scan.tif").string() + " --width 600 --height 400").status, 1);
    // None of the failing runs leaves a scan file behind.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace tqx
