/*
 * Checks the registry text parser and the driver-edition reading built on it. Registry::Parse
 * turns section lines into keys whose key and value names match without regard to case, and it
 * lists only direct subkeys, in file order; a line without an equals sign does not stop it.
 * ReadDriverEditions then decides for each edition whether it is usable. For Alpha, a Version of
 * 6.5 is refused and 6.51 accepted, and 7.5 marks the new generation. Beta is decided by its first
 * numeric subkey, and Delta only counts beside an Epsilon key. TonalFolderFor picks an edition's
 * install path and falls back to Alpha's.
 */
#include "shell/driver_editions.h"

#include <gtest/gtest.h>

namespace tqx {
namespace {

// Parses the text and reads the editions from it in one step.
DriverEditions Read(const std::string& text) { return ReadDriverEditions(Registry::Parse(text)); }

TEST(Registry, KeysOpenBySectionAndListTheirDirectSubkeysInFileOrder) {
    Registry r = Registry::Parse(
        "[Software\\Veltrano\\Opticap Beta]\nInstallPath=/opt/beta\n"
        "[Software\\Veltrano\\Opticap Beta\\Common]\n"
        "[Software\\Veltrano\\Opticap Beta\\6.7\\Deeper]\n"
        "[Software\\Veltrano\\Opticap Beta\\6.7]\n"
        "garbage line without equals\n");
    EXPECT_TRUE(r.KeyOpens("software\\veltrano\\opticap beta"));
    // A mere prefix of a section name, with no section of its own, does not open.
    EXPECT_FALSE(r.KeyOpens("Software\\Veltrano"));
    EXPECT_EQ(r.Value("Software\\Veltrano\\Opticap Beta", "installpath").value_or(""), "/opt/beta");
    EXPECT_FALSE(r.Value("Software\\Veltrano\\Opticap Beta", "Version").has_value());
    // 6.7\Deeper is two levels down and is not listed; 6.7 appears once.
    EXPECT_EQ(r.SubkeyNames("Software\\Veltrano\\Opticap Beta"), (std::vector<std::string>{"Common", "6.7"}));
}

TEST(DriverEditions, AlphaNeedsVersionSixFiftyOneAndSevenFiveMeansNewGeneration) {
    const std::string key = "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=/opt/a\nVersion=";
    EXPECT_FALSE(Read(key + "6.5\n").usable[kEditionAlpha]);
    DriverEditions at651 = Read(key + "6.51\n");
    EXPECT_TRUE(at651.usable[kEditionAlpha]);
    EXPECT_FALSE(at651.newDriverGeneration);
    DriverEditions at75 = Read(key + "7.5\n");
    EXPECT_TRUE(at75.usable[kEditionAlpha]);
    EXPECT_TRUE(at75.newDriverGeneration);
    EXPECT_EQ(at75.installPath[kEditionAlpha], "/opt/a");
    // An edition refused for its version keeps no install path.
    EXPECT_TRUE(Read(key + "6.5\n").installPath[kEditionAlpha].empty());
}

TEST(DriverEditions, BetaIsDecidedByItsFirstNumericSubkey) {
    const std::string key = "[Software\\Veltrano\\Opticap Beta]\nInstallPath=/opt/b\n";
    // Common is skipped as not numeric, so 6.6 decides and is too low, while 6.7 passes.
    EXPECT_FALSE(Read(key + "[Software\\Veltrano\\Opticap Beta\\Common]\n[Software\\Veltrano\\Opticap Beta\\6.6]\n")
                     .usable[kEditionBeta]);
    EXPECT_TRUE(Read(key + "[Software\\Veltrano\\Opticap Beta\\Common]\n[Software\\Veltrano\\Opticap Beta\\6.7]\n")
                    .usable[kEditionBeta]);
    // Without any numeric subkey, Beta is not usable.
    EXPECT_FALSE(Read(key).usable[kEditionBeta]);
}

TEST(DriverEditions, GammaOpensAloneAndDeltaNeedsEpsilon) {
    const std::string gamma = "[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/opt/g\n";
    const std::string delta = "[Software\\Veltrano\\Opticap Delta]\nInstallPath=/opt/d\n";
    DriverEditions e = Read(gamma + delta);
    EXPECT_TRUE(e.usable[kEditionGamma]);
    // Delta stays unusable without an Epsilon key, even when it is installed.
    EXPECT_FALSE(e.usable[kEditionDelta]);
    EXPECT_TRUE(Read(delta + "[Software\\Veltrano\\Opticap Epsilon]\n").usable[kEditionDelta]);
}

TEST(DriverEditions, TonalFilesGoToTheScannersEditionOrElseAlpha) {
    DriverEditions e = Read(
        "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=/opt/a\nVersion=7.5\n"
        "[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/opt/g\n");
    EXPECT_EQ(e.TonalFolderFor(kEditionGamma), "/opt/g");
    EXPECT_EQ(e.TonalFolderFor(kEditionAlpha), "/opt/a");
    // Edition 7 has no folder of its own here and gets Alpha's.
    EXPECT_EQ(e.TonalFolderFor(7), "/opt/a");
}

}  // namespace
}  // namespace tqx
