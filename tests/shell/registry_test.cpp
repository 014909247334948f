#include "shell/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tqx {
namespace {

namespace fs = std::filesystem;

// The staged and the installed tree keep the registry in the install root,
// one folder above the programs.
TEST(Registry, LocateTriesTheEnvironmentTheProgramsFolderThenItsParent) {
    const fs::path root = fs::temp_directory_path() / ("tqx_registry_" + std::to_string(getpid()));
    const fs::path program = root / "TQX";
    fs::create_directories(program);
    unsetenv("TQX_REGISTRY");
    EXPECT_EQ(Registry::Locate(program), fs::path("/etc/tqx/registry.ini"));
    std::ofstream(root / "registry.ini") << "[Software]\n";
    EXPECT_EQ(Registry::Locate(program), root / "registry.ini");
    std::ofstream(program / "registry.ini") << "[Software]\n";
    EXPECT_EQ(Registry::Locate(program), program / "registry.ini");
    setenv("TQX_REGISTRY", "/elsewhere/registry.ini", 1);
    EXPECT_EQ(Registry::Locate(program), fs::path("/elsewhere/registry.ini"));
    unsetenv("TQX_REGISTRY");
    fs::remove_all(root);
}

}  // namespace
}  // namespace tqx
