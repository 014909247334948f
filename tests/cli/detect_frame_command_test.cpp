// tqx-cli detect-frame on small previews of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli_run.h"
#include "image_commands.h"

namespace tqx {
namespace {

using testing::ImageCommands;
using testing::Quoted;
using testing::RunCli;

// Runs detect-frame on two generated previews: on the chart preview it must exit 0 and propose a
// frame around the chart, and on the blank bed it must exit 1 yet still propose one.
TEST_F(ImageCommands, DetectFrameFindsTheChartOrSaysItFoundNone) {
    auto run = RunCli("detect-frame --scan " + Quoted(Preview("chart.png", true)));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("frame: left "), std::string::npos) << run.out;
    int left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_EQ(std::sscanf(run.out.substr(run.out.find("proposed:")).c_str(),
                          "proposed: left %d top %d right %d bottom %d", &left, &top, &right, &bottom),
              4);
    // The chart spans x 40 to 259 and y 80 to 319 of the preview, so its left and bottom edges sit
    // near 40 and 320.
    EXPECT_NEAR(left, 40, 4);
    EXPECT_NEAR(bottom, 320, 4);

    run = RunCli("detect-frame --scan " + Quoted(Preview("blank.png", false)));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("no target frame found"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("proposed: left 75 top 100 right 225 bottom 300"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tqx
