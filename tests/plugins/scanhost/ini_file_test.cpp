// The simulated scanner manager's own reader of devices.ini: the form it
// reads, the files it refuses whole, and its numbers.
#include "ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace scanhost {
namespace {

namespace fs = std::filesystem;

TEST(IniFile, ReadsSectionsPairsAndCommentsAsTheFormSays) {
    IniFile ini;
    ASSERT_TRUE(ini.Parse("; devices\r\n# and more\r\n  [ Device 0 ]  \r\nModelCode = 0x3C \r\n\r\n"
                          "Name=Opticap = 4800\r\n[Paths]\r\nQ60=/data/Q60\r\nEmpty=")) << ini.Error();
    EXPECT_TRUE(ini.HasSection("device 0"));
    EXPECT_EQ(ini.Value("DEVICE 0", "modelcode"), "0x3C");
    EXPECT_EQ(ini.Value("Device 0", "Name"), "Opticap = 4800");
    EXPECT_EQ(ini.Value("Paths", "Q60"), "/data/Q60");
    EXPECT_EQ(ini.Value("Paths", "Empty"), "");
    EXPECT_EQ(ini.Value("Paths", "ModelCode"), std::nullopt);
    EXPECT_FALSE(ini.HasSection("Faults"));
    EXPECT_TRUE(ini.Parse(""));
    EXPECT_FALSE(ini.HasSection("Device 0"));
}

// A file read in part would simulate another scanner than the one described:
// the whole file is refused, and the error names the line.
TEST(IniFile, RefusesAFileThatBreaksTheFormNamingTheLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"[Device 0]\nModelCode=1\nno pair here\n", "3: "},
        {"[Device 0\nModelCode=1\n", "1: "},
        {"ModelCode=1\n[Device 0]\n", "1: "},
        {"[Device 0]\n[device 0]\n", "2: "},
        {"[Device 0]\nName=a\nNAME=b\n", "3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        EXPECT_FALSE(ini.Parse(c.text));
        EXPECT_EQ(ini.Error().rfind(c.line, 0), 0u) << ini.Error();
        EXPECT_FALSE(ini.HasSection("Device 0"));
    }
}

// Nothing it cannot read whole: too large, missing, or no file at all.
TEST(IniFile, LoadRefusesWhatIsNoConfigurationFile) {
    const fs::path dir = fs::temp_directory_path() / ("tqx_ini_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "large.ini") << "[Device 0]\n" << std::string(IniFile::kMaxBytes, ';') << "\n";
    IniFile ini;
    for (const fs::path& file : {dir / "large.ini", dir / "missing.ini", dir}) {
        EXPECT_FALSE(ini.Load(file));
        EXPECT_EQ(ini.Error().rfind(file.string() + ": ", 0), 0u) << ini.Error();
    }
    fs::remove_all(dir);
}

// Whole numbers in the C locale's form only: no octal, no decimal comma, no
// trailing text taken for a number.
TEST(IniFileNumbers, AreReadWholeInTheCLocalesForm) {
    EXPECT_EQ(ParseInteger("0x3C"), 60);
    EXPECT_EQ(ParseInteger("-1"), -1);
    EXPECT_EQ(ParseInteger("010"), 10);
    EXPECT_EQ(ParseReal("0.0015"), 0.0015);
    EXPECT_EQ(ParseReal("-2e-3"), -0.002);
    for (const char* bad : {"", "-", "0x", "12abc", " 1", "1.5", "+1", "--1", "0x-1", "-9223372036854775808"})
        EXPECT_EQ(ParseInteger(bad), std::nullopt) << bad;
    for (const char* bad : {"", "0,5", "0.5x", ".", "+1"}) EXPECT_EQ(ParseReal(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace scanhost
