// tqx-cli apply through the program: the refusals a person meets, with
// their messages and exit statuses, and a conversion's quiet success.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <filesystem>

#include "cli_run.h"
#include "engine/planes/image_file.h"

namespace fs = std::filesystem;

namespace {

using tqx::testing::CliRun;
using tqx::testing::Quoted;

// Each test gets a folder named by process id, holding two profiles and two 64 x 40 TIFFs. The
// whole folder is removed afterwards.
class ApplyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tqx_apply_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Both profiles are the built-in sRGB profile and differ only in device class. So the
        // monitor profile's refusal comes from its class alone.
        SaveProfile(cmsSigInputClass, dir_ / "scanner.icm");
        SaveProfile(cmsSigDisplayClass, dir_ / "monitor.icc");
        // The scan has three channels and the gray image has one.
        WriteScan(3, dir_ / "scan.tif");
        WriteScan(1, dir_ / "gray.tif");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void SaveProfile(cmsProfileClassSignature deviceClass, const fs::path& file) {
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        cmsSetDeviceClass(profile, deviceClass);
        // A failing ASSERT here returns from this helper only. The test is still marked failed.
        ASSERT_TRUE(cmsSaveProfileToFile(profile, file.c_str()));
        cmsCloseProfile(profile);
    }

    static void WriteScan(int channels, const fs::path& file) {
        tqx::engine::RasterImage image;
        image.width = 64;
        image.height = 40;
        image.bitsPerSample = 16;
        image.channels = channels;
        // Every byte of the 40 rows is 0x5a.
        image.pixels.assign(image.RowBytes() * 40, 0x5a);
        const tqx::base::Status written = tqx::engine::WriteTiff(file, image);
        ASSERT_TRUE(written.Ok()) << written.Failure().Text();
    }

    // This always passes scanner.icm as the profile. A test that needs another profile calls
    // RunCli directly.
    CliRun Apply(const std::string& arguments) const {
        return tqx::testing::RunCli("apply --profile " + Quoted(dir_ / "scanner.icm") + " " + arguments);
    }

    fs::path dir_;
};

TEST_F(ApplyCommand, ConvertsQuietlyAndPrintsTheOutput) {
    const CliRun run = Apply("--to ProPhoto --intent relative --bpc " + Quoted(dir_ / "scan.tif") + " " +
                             Quoted(dir_ / "wide.tif"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Standard output carries only the written path and a newline.
    EXPECT_EQ(run.out, (dir_ / "wide.tif").string() + "\n");
    EXPECT_EQ(run.err, "");  // no progress off a terminal
    EXPECT_TRUE(fs::exists(dir_ / "wide.tif"));
}

TEST_F(ApplyCommand, RefusesWithTheProgramsMessagesAndStatusOne) {
    const std::string scan = Quoted(dir_ / "scan.tif");
    // Four refusals, each with exit status 1 and an exact message: a display-class profile, a
    // one-channel image, an output that is the input, and Lab written to PNG.
    CliRun run = tqx::testing::RunCli("apply --profile " + Quoted(dir_ / "monitor.icc") + " " + scan + " " +
                                      Quoted(dir_ / "o.tif"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (dir_ / "monitor.icc").string() + " is not an RGB input profile.\n");
    run = Apply(Quoted(dir_ / "gray.tif") + " " + Quoted(dir_ / "o.tif"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (dir_ / "gray.tif").string() + " is not an RGB image.\n");
    // The link names scan.tif through another path, and it is still taken as the input.
    fs::create_symlink(dir_ / "scan.tif", dir_ / "link.tif");
    run = Apply(scan + " " + Quoted(dir_ / "link.tif"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The output " + (dir_ / "link.tif").string() + " is the input image. Name another file.\n");
    run = Apply("--to Lab " + scan + " " + Quoted(dir_ / "lab.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Lab images can only be written as TIFF files.\n");
    // Only the first two refusals named o.tif, and neither of them created it.
    EXPECT_FALSE(fs::exists(dir_ / "o.tif"));
}

// Exit status 2 covers embed-only with a conversion, an unknown intent, and a missing output path.
TEST_F(ApplyCommand, UsageErrorsExitWithTwo) {
    const std::string files = Quoted(dir_ / "scan.tif") + " " + Quoted(dir_ / "o.tif");
    EXPECT_EQ(Apply("--embed-only --to sRGB " + files).status, 2);
    EXPECT_EQ(Apply("--intent vivid " + files).status, 2);
    EXPECT_EQ(Apply(Quoted(dir_ / "scan.tif")).status, 2);
}

}  // namespace
