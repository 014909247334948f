// tqx-cli --demo: the command runs with the simulated scanners of the
// install's demo registry, whatever registry it would take otherwise; and
// tqx-cli --version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/program_paths.h"
#include "cli_run.h"
#include "staged_copy.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;

TEST(DemoOption, TheDemoRegistryOfTheInstallReplacesTheRegistryForTheWholeCommand) {
    const testing::StagedCopy stage("cli_demo");
    // The install's registry names no edition: no scanner at all.
    stage.WriteRegistry("");
    std::ofstream(stage.Root() / base::kDemoRegistryFileName) << stage.EditionKey("Gamma", "");
    const fs::path cli = stage.Program() / "tqx-cli";

    const testing::CliRun plain = testing::RunProgram(cli, "scanners", "env -i");
    EXPECT_EQ(plain.status, 1) << plain.out;

    // Also over a registry named by the environment.
    const testing::CliRun demo = testing::RunProgram(cli, "--demo scanners", "env -i TQX_REGISTRY=/nonexistent.ini");
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find("edition Gamma (" + stage.Edition("Gamma").string() + ")"), std::string::npos) << demo.out;
    EXPECT_EQ(demo.out.find("edition Alpha"), std::string::npos) << demo.out;

    const testing::CliRun version = testing::RunProgram(cli, "--version", "env -i");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tqx-cli ", 0), 0u) << version.out;
    const testing::CliRun usage = testing::RunProgram(cli, "--demo", "env -i");
    EXPECT_EQ(usage.status, 2);  // a command is still needed
}

}  // namespace
}  // namespace tqx
