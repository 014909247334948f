// tqx-cli rotate on a small image of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_run.h"
#include "image_commands.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::ImageCommands;
using testing::Quoted;
using testing::RunCli;

TEST_F(ImageCommands, RotateTurnsAQuarterAndWritesInPlace) {
    const fs::path image = Preview("tall.png", true);
    auto run = RunCli("rotate --angle 90 " + Quoted(image) + " " + Quoted(dir_ / "wide.tif"));
    ASSERT_EQ(run.status, 0) << run.err;
    engine::RasterImage turned;
    std::string error;
    ASSERT_TRUE(testing::ReadImageInto(dir_ / "wide.tif", turned, error)) << error;
    EXPECT_EQ(turned.width, 400);
    EXPECT_EQ(turned.height, 300);

    run = RunCli("rotate --angle 270 " + Quoted(image) + " " + Quoted(image));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(testing::ReadImageInto(image, turned, error)) << error;
    EXPECT_EQ(turned.width, 400);
    // A leading plus sign is an angle too; a sign alone or two of them are not.
    run = RunCli("rotate --angle +90 " + Quoted(dir_ / "wide.tif") + " " + Quoted(dir_ / "tall.tif"));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(testing::ReadImageInto(dir_ / "tall.tif", turned, error)) << error;
    EXPECT_EQ(turned.width, 300);
    for (const char* angle : {"+", "+-90", "++90"})
        EXPECT_EQ(RunCli(std::string("rotate --angle ") + angle + " " + Quoted(image) + " b.png").status, 2) << angle;

    // A target that cannot be written leaves nothing behind, not half a file.
    run = RunCli("rotate --angle 90 " + Quoted(image) + " " + Quoted(dir_ / "no such folder" / "x.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no such folder"), std::string::npos) << run.err;
    EXPECT_EQ(RunCli("rotate --angle x " + Quoted(image) + " b.png").status, 2);
}

}  // namespace
}  // namespace tqx
