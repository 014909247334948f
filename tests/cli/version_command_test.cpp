// tqx-cli version.
#include <gtest/gtest.h>

#include "cli_run.h"
#include "image_commands.h"

namespace tqx {
namespace {

using testing::ImageCommands;
using testing::RunCli;

TEST_F(ImageCommands, VersionNamesTheProgram) {
    auto run = RunCli("version");
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 only checks that the output starts with "tqx-cli " followed by anything.
    EXPECT_EQ(run.out.rfind("tqx-cli ", 0), 0u) << run.out;
}

}  // namespace
}  // namespace tqx
