// tqx-cli version, rotate and detect-frame on small images of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "cli_run.h"
#include "engine/planes/image_file.h"
#include "image_file_calls.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;
using testing::RunCli;

// Generates PNG previews in a per-test temporary folder and runs tqx-cli version, rotate and
// detect-frame on them through RunCli, checking exit status, printed text and the images written
// back. SetUp must run before Preview, which writes into dir_, and TearDown removes the folder
// with everything a test wrote. Exit status 0 means success, 1 a failed command and 2 a usage
// error.
class ImageCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of parallel runs and of separate tests
        // apart.
        dir_ = fs::temp_directory_path() /
               ("tqx_cli_images_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A flat bed, with a busy chart on it when chart is set.
    fs::path Preview(const char* name, bool chart) {
        RasterImage image;
        image.width = 300;
        image.height = 400;
        // Every byte starts at 225, a light gray bed; Row(y) is indexed as three bytes a pixel.
        image.pixels.assign(image.RowBytes() * 400, 225);
        // A fixed seed makes the chart the same on every run.
        std::mt19937 random(3);
        // The chart fills x 40 to 259 and y 80 to 319 in 10-pixel blocks; each value is at most
        // 189 plus 6, so it is always darker than the bed.
        for (int y = 80; chart && y < 320; ++y)
            for (int x = 40; x < 260; ++x)
                for (int c = 0; c < 3; ++c)
                    image.Row(y)[3 * x + c] = static_cast<uint8_t>((x / 10 * 41 + y / 10 * 73 + c * 29) % 190 +
                                                                   random() % 7);
        std::string error;
        EXPECT_TRUE(testing::WritePngFile(dir_ / name, image, error)) << error;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(ImageCommands, VersionNamesTheProgram) {
    auto run = RunCli("version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("tqx-cli ", 0), 0u) << run.out;
}

TEST_F(ImageCommands, RotateTurnsAQuarterAndWritesInPlace) {
    const fs::path image = Preview("tall.png", true);
    // A quarter turn swaps the sides, so the 300 by 400 preview becomes 400 by 300.
    auto run = RunCli("rotate --angle 90 " + Quoted(image) + " " + Quoted(dir_ / "wide.tif"));
    ASSERT_EQ(run.status, 0) << run.err;
    RasterImage turned;
    std::string error;
    ASSERT_TRUE(testing::ReadImageInto(dir_ / "wide.tif", turned, error)) << error;
    EXPECT_EQ(turned.width, 400);
    EXPECT_EQ(turned.height, 300);

    // Source and target are the same file here, so the result must be written over its own input.
    run = RunCli("rotate --angle 270 " + Quoted(image) + " " + Quoted(image));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(testing::ReadImageInto(image, turned, error)) << error;
    EXPECT_EQ(turned.width, 400);
    // A leading plus sign is an angle too; a sign alone or two of them are not.
    run = RunCli("rotate --angle +90 " + Quoted(dir_ / "wide.tif") + " " + Quoted(dir_ / "tall.tif"));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(testing::ReadImageInto(dir_ / "tall.tif", turned, error)) << error;
    // wide.tif is 400 by 300, so a turn of +90 gives width 300 again.
    EXPECT_EQ(turned.width, 300);
    for (const char* angle : {"+", "+-90", "++90"})
        EXPECT_EQ(RunCli(std::string("rotate --angle ") + angle + " " + Quoted(image) + " b.png").status, 2) << angle;

    // A target that cannot be written leaves nothing behind, not half a file.
    run = RunCli("rotate --angle 90 " + Quoted(image) + " " + Quoted(dir_ / "no such folder" / "x.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no such folder"), std::string::npos) << run.err;
    EXPECT_EQ(RunCli("rotate --angle x " + Quoted(image) + " b.png").status, 2);
}

TEST_F(ImageCommands, DetectFrameFindsTheChartOrSaysItFoundNone) {
    auto run = RunCli("detect-frame --scan " + Quoted(Preview("chart.png", true)));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("frame: left "), std::string::npos) << run.out;
    int left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_EQ(std::sscanf(run.out.substr(run.out.find("proposed:")).c_str(),
                          "proposed: left %d top %d right %d bottom %d", &left, &top, &right, &bottom),
              4);
    EXPECT_NEAR(left, 40, 4);
    EXPECT_NEAR(bottom, 320, 4);

    // With chart false the preview is the plain bed; the expected proposal is its middle half, 75
    // to 225 of 300 across and 100 to 300 of 400 down.
    run = RunCli("detect-frame --scan " + Quoted(Preview("blank.png", false)));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("no target frame found"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("proposed: left 75 top 100 right 225 bottom 300"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tqx
