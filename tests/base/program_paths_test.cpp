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

namespace tqx {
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

}  // namespace
}  // namespace tqx
