#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

using tqx::testing::CliRun;

CliRun CheckTarget(const std::string& arguments) { return tqx::testing::RunCli("check-target " + arguments); }

std::string Bundled(const char* name) { return std::string("'") + TQX_SOURCE_DIR + "/data/Q60/" + name + "'"; }

TEST(CheckTargetCommand, AcceptsATargetForItsMedia) {
    CliRun r = CheckTarget(Bundled("R080311.Q60") + " --media reflective");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("288 entries"), std::string::npos) << r.out;
    r = CheckTarget("--media film " + Bundled("E080311.Q60"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
}

TEST(CheckTargetCommand, RefusalsShowTheMessageText) {
    CliRun r = CheckTarget(Bundled("R080311.Q60") + " --media film");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The selected file is not a valid IT8 target data file.\n");
    r = CheckTarget("/nonexistent/x.Q60 --media reflective");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can't open the selected file.\n");
}

TEST(CheckTargetCommand, BadUsageExitsWithTwoAndHelpWithZero) {
    for (const std::string& args : {std::string(""), Bundled("R080311.Q60"), Bundled("R080311.Q60") + " --media paper",
                                    Bundled("R080311.Q60") + " --media", std::string("a b --media film"),
                                    Bundled("R080311.Q60") + " --media film --verbose"}) {
        const CliRun r = CheckTarget(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: tqx-cli check-target"), std::string::npos) << args;
    }
    const CliRun help = CheckTarget("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--media reflective|film"), std::string::npos);
}

}  // namespace
