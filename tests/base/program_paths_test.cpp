// Where the program finds its settings, registry and colour directory, from
// its own folder and the environment.
#include "base/program_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace tqx::base {
namespace {

namespace fs = std::filesystem;

// Sets variables for one test and puts the old values back after it.
class Environment {
public:
    ~Environment() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class ProgramPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tqx_paths_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "install" / "TQX");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    Environment env_;
};

TEST_F(ProgramPathsTest, SettingsLiveBesideTheProgramOrUnderTheUsersConfigurationFolder) {
    const fs::path program = root_ / "install" / "TQX";
    EXPECT_EQ(SettingsFileFor(program), program / "TQX.ini");

    // A folder the program cannot write (here: one that is not there).
    const fs::path systemWide = root_ / "usr" / "lib" / "tqx";
    env_.Set("XDG_CONFIG_HOME", (root_ / "config").string());
    EXPECT_EQ(SettingsFileFor(systemWide), root_ / "config" / "tqx" / "TQX.ini");
    EXPECT_TRUE(fs::is_directory(root_ / "config" / "tqx"));
    env_.Set("XDG_CONFIG_HOME", std::string());
    env_.Set("HOME", (root_ / "home").string());
    EXPECT_EQ(SettingsFileFor(systemWide), root_ / "home" / ".config" / "tqx" / "TQX.ini");
}

TEST_F(ProgramPathsTest, TheRegistryAndTheColourDirectoryFollowTheirOrderOfPlaces) {
    const fs::path program = root_ / "install" / "TQX";
    env_.Set("TQX_REGISTRY", std::nullopt);
    EXPECT_EQ(RegistryFileFor(program), "/etc/tqx/registry.ini");
    std::ofstream(root_ / "install" / "registry.ini");
    EXPECT_EQ(RegistryFileFor(program), root_ / "install" / "registry.ini");
    std::ofstream(program / "registry.ini");
    EXPECT_EQ(RegistryFileFor(program), program / "registry.ini");
    env_.Set("TQX_REGISTRY", "/elsewhere/registry.ini");
    EXPECT_EQ(RegistryFileFor(program), "/elsewhere/registry.ini");

    env_.Set("TQX_COLOR_DIR", "/colour");
    env_.Set("XDG_DATA_HOME", "/data");
    env_.Set("HOME", "/home/operator");
    EXPECT_EQ(ColourDirectoryFromEnvironment(), "/colour");
    env_.Set("TQX_COLOR_DIR", std::string());  // empty counts as unset
    EXPECT_EQ(ColourDirectoryFromEnvironment(), "/data/icc");
    env_.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ColourDirectoryFromEnvironment(), "/home/operator/.local/share/icc");
}

TEST_F(ProgramPathsTest, ATreeRunsInPlaceAndASystemInstallKeepsItsFilesInTheHierarchy) {
    env_.Set("TQX_REGISTRY", std::nullopt);
    env_.Set("XDG_CONFIG_HOME", (root_ / "config").string());
    env_.Set("XDG_DATA_HOME", (root_ / "data").string());

    // A tree: everything in or beside the program's directory, and a bin/
    // folder without lib/tqx beside it is a tree too.
    const fs::path tree = root_ / "install" / "TQX";
    const ProgramPaths inPlace = ProgramPaths::ForProgramIn(tree);
    EXPECT_EQ(inPlace.layout, InstallLayout::kTree);
    EXPECT_EQ(inPlace.LibraryDirectory(), tree);
    EXPECT_EQ(inPlace.DataDirectory(), tree);
    EXPECT_EQ(inPlace.EditionsDirectory(), root_ / "install");
    EXPECT_EQ(inPlace.DemoRegistryFile(), root_ / "install" / "registry-demo.ini");
    EXPECT_EQ(inPlace.settingsFile, tree / "TQX.ini");
    EXPECT_EQ(inPlace.userDataDirectory, root_ / "data" / "tqx");
    EXPECT_TRUE(inPlace.UserReferenceFolder().empty());  // the program's own Q60/ takes the user's files
    fs::create_directories(root_ / "opt" / "bin");
    EXPECT_EQ(LayoutOf(root_ / "opt" / "bin"), InstallLayout::kTree);

    // A system install under a prefix: programs in bin/, libraries and
    // editions in lib/tqx/, data in share/tqx/, the registry in etc/tqx/ of
    // the prefix (/etc/tqx for /usr). Whoever runs it, it writes only into
    // the user's folders.
    const fs::path prefix = root_ / "usr";
    for (const char* folder : {"bin", "lib/tqx", "share/tqx/Q60"}) fs::create_directories(prefix / folder);
    std::ofstream(prefix / "lib" / "tqx" / "registry.ini");
    const ProgramPaths installed = ProgramPaths::ForProgramIn(prefix / "bin");
    EXPECT_EQ(installed.layout, InstallLayout::kSystem);
    EXPECT_EQ(installed.LibraryDirectory(), prefix / "lib" / "tqx");
    EXPECT_EQ(installed.EditionsDirectory(), prefix / "lib" / "tqx");
    EXPECT_EQ(installed.DataDirectory(), prefix / "share" / "tqx");
    EXPECT_EQ(installed.registryFile, prefix / "etc" / "tqx" / "registry.ini");
    EXPECT_EQ(DemoRegistryFileFor(prefix / "bin"), prefix / "lib" / "tqx" / "registry-demo.ini");
    EXPECT_EQ(installed.settingsFile, root_ / "config" / "tqx" / "TQX.ini");
    EXPECT_FALSE(installed.MayWriteInto(prefix / "share" / "tqx" / "Q60"));
    EXPECT_FALSE(installed.MayWriteInto(prefix / "lib" / "tqx" / "SANE" / "DCT"));
    EXPECT_TRUE(installed.MayWriteInto(root_ / "data" / "tqx" / "Q60"));
    EXPECT_EQ(installed.UserReferenceFolder(), root_ / "data" / "tqx" / "Q60");
    env_.Set("TQX_REGISTRY", "/elsewhere/registry.ini");
    EXPECT_EQ(RegistryFileFor(prefix / "bin"), "/elsewhere/registry.ini");

    env_.Set("XDG_DATA_HOME", std::nullopt);
    env_.Set("HOME", (root_ / "home").string());
    EXPECT_EQ(UserDataDirectoryFromEnvironment(), root_ / "home" / ".local" / "share" / "tqx");
}

}  // namespace
}  // namespace tqx::base
