/*
 * Tests how INI-style text becomes registry keys and how ReadDriverEditions turns those keys into
 * per-edition results: whether each edition is usable, its install path, whether the driver
 * generation is new, and which folder holds tonal files. Most tests go from text through
 * Registry::Parse, via Read, into a DriverEditions and check its fields. One test goes through
 * Registry::Load on broken, empty, oversized and missing files instead. The locale test builds its
 * results while a comma-decimal locale is active and checks them only after that locale has been
 * restored.
 */
#include "scanner/driver_editions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "comma_locale.h"

namespace tqx::scanner {
namespace {

namespace fs = std::filesystem;

// Parses the text in memory, so the tests need no files on disk.
DriverEditions Read(const std::string& text) { return ReadDriverEditions(base::Registry::Parse(text)); }

TEST(Registry, KeysOpenBySectionAndListTheirDirectSubkeysInFileOrder) {
    // The section "6.7\Deeper" comes before "6.7" itself, and the last line has no '='; neither
    // may disturb how the keys are read or listed.
    base::Registry r = base::Registry::Parse(
        "[Software\\Veltrano\\Opticap Beta]\nInstallPath=/opt/beta\n"
        "[Software\\Veltrano\\Opticap Beta\\Common]\n"
        "[Software\\Veltrano\\Opticap Beta\\6.7\\Deeper]\n"
        "[Software\\Veltrano\\Opticap Beta\\6.7]\n"
        "garbage line without equals\n");
    // Key lookup ignores case: the lower-case path opens the key that was written in mixed case.
    EXPECT_TRUE(r.KeyOpens("software\\veltrano\\opticap beta"));
    // "Software\Veltrano" appears only as the start of longer section paths and has no section of
    // its own, so it does not open.
    EXPECT_FALSE(r.KeyOpens("Software\\Veltrano"));
    EXPECT_EQ(r.Value("Software\\Veltrano\\Opticap Beta", "installpath").value_or(""), "/opt/beta");
    // A value the section does not hold comes back as an empty optional, not as an empty string.
    EXPECT_FALSE(r.Value("Software\\Veltrano\\Opticap Beta", "Version").has_value());
    // Only direct children are listed, so "Deeper" is left out. "6.7" appears once even though it
    // is named both as the parent of Deeper and as a section of its own.
    EXPECT_EQ(r.SubkeyNames("Software\\Veltrano\\Opticap Beta"), (std::vector<std::string>{"Common", "6.7"}));
}

TEST(Registry, GarbageEmptyAndOversizedFilesOpenNoKey) {
    // The process id in the folder name keeps parallel test runs from sharing files.
    const fs::path dir = fs::temp_directory_path() / ("tqx_registry_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    std::ofstream(dir / "garbage.ini", std::ios::binary) << garbage;
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // empty.
    std::ofstream(dir / "empty.ini");
    {
        // The block closes the stream so the text is written to disk before resize_file pads the
        // file.
        std::ofstream huge(dir / "huge.ini");
        huge << "[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/opt/g\n";
    }
    // The file still begins with a valid Gamma section. With one byte over kMaxFileBytes, its size
    // alone has to be what stops Load from opening any key.
    fs::resize_file(dir / "huge.ini", base::Registry::kMaxFileBytes + 1);
    // missing.ini is never created, so an absent file must give the same empty result as the
    // broken ones.
    for (const char* name : {"garbage.ini", "empty.ini", "huge.ini", "missing.ini"}) {
        const DriverEditions editions = ReadDriverEditions(base::Registry::Load(dir / name));
        EXPECT_TRUE(editions.KnownFolders().empty()) << name;
    }
    // A directory passed as the file path must also open no key.
    EXPECT_TRUE(base::Registry::Load(dir).SubkeyNames("Software").empty());  // a directory
    fs::remove_all(dir);
}

TEST(DriverEditions, AlphaNeedsVersionSixFiftyOneAndSevenFiveMeansNewGeneration) {
    const std::string key = "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=/opt/a\nVersion=";
    // Alpha needs a version of at least 6.51. At 6.5 it is unusable, and at 7.5 the new driver
    // generation is flagged as well.
    EXPECT_FALSE(Read(key + "6.5\n").usable[kEditionAlpha]);
    DriverEditions at651 = Read(key + "6.51\n");
    EXPECT_TRUE(at651.usable[kEditionAlpha]);
    EXPECT_FALSE(at651.newDriverGeneration);
    DriverEditions at75 = Read(key + "7.5\n");
    EXPECT_TRUE(at75.usable[kEditionAlpha]);
    EXPECT_TRUE(at75.newDriverGeneration);
    EXPECT_EQ(at75.installPath[kEditionAlpha], "/opt/a");
    // An edition that is not usable keeps no install path, even though its key has an InstallPath
    // value.
    EXPECT_TRUE(Read(key + "6.5\n").installPath[kEditionAlpha].empty());
}

TEST(DriverEditions, VersionsAreReadWithTheirPointWhateverTheLocale) {
    bool comma = false;
    // The results are built inside the locale's scope, so they are held in optionals and checked
    // once the scope has ended.
    std::optional<DriverEditions> at751, at65, beta;
    {
        testing::CommaLocale locale;
        comma = locale.Active();
        const std::string alpha = "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=/opt/a\nVersion=";
        // If the reading stopped at the point under a comma locale, it would give 7, which is
        // below the 7.5 that newDriverGeneration needs.
        at751 = Read(alpha + "7.51\n");
        at65 = Read(alpha + "6.5\n");
        beta = Read(
            "[Software\\Veltrano\\Opticap Beta]\nInstallPath=/opt/b\n[Software\\Veltrano\\Opticap Beta\\6.7]\n");
    }
    // The skip comes after the scope, so the locale has already been restored before the test
    // returns.
    if (!comma) GTEST_SKIP() << testing::kNoCommaLocale;
    EXPECT_TRUE(at751->usable[kEditionAlpha]);
    EXPECT_TRUE(at751->newDriverGeneration);
    EXPECT_FALSE(at65->usable[kEditionAlpha]);
    EXPECT_TRUE(beta->usable[kEditionBeta]);
}

TEST(DriverEditions, BetaIsDecidedByItsFirstNumericSubkey) {
    const std::string key = "[Software\\Veltrano\\Opticap Beta]\nInstallPath=/opt/b\n";
    // "Common" is not numeric and is passed over. The first numeric subkey then decides: 6.6 is
    // too low, while 6.7 is enough.
    EXPECT_FALSE(Read(key + "[Software\\Veltrano\\Opticap Beta\\Common]\n[Software\\Veltrano\\Opticap Beta\\6.6]\n")
                     .usable[kEditionBeta]);
    EXPECT_TRUE(Read(key + "[Software\\Veltrano\\Opticap Beta\\Common]\n[Software\\Veltrano\\Opticap Beta\\6.7]\n")
                    .usable[kEditionBeta]);
    // With no subkey at all, Beta is not usable.
    EXPECT_FALSE(Read(key).usable[kEditionBeta]);
}

TEST(DriverEditions, GammaOpensAloneAndDeltaNeedsEpsilon) {
    const std::string gamma = "[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/opt/g\n";
    const std::string delta = "[Software\\Veltrano\\Opticap Delta]\nInstallPath=/opt/d\n";
    DriverEditions e = Read(gamma + delta);
    EXPECT_TRUE(e.usable[kEditionGamma]);
    EXPECT_FALSE(e.usable[kEditionDelta]);
    // Delta becomes usable only when an Epsilon key is present too. That key needs no values.
    EXPECT_TRUE(Read(delta + "[Software\\Veltrano\\Opticap Epsilon]\n").usable[kEditionDelta]);
}

TEST(DriverEditions, ValuesLongerThanTheirBuffersMakeTheEditionUnusableInsteadOfCut) {
    const std::string alpha = "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=";
    const std::string fits(kInstallPathBytes - 1, 'p');
    const std::string tooLong(kInstallPathBytes, 'p');
    // "/" plus fits.substr(1) is kInstallPathBytes - 1 characters, the longest path that still
    // leaves room for a terminator.
    DriverEditions longest = Read(alpha + "/" + fits.substr(1) + "\nVersion=7.5\n");
    EXPECT_TRUE(longest.usable[kEditionAlpha]);
    EXPECT_EQ(longest.installPath[kEditionAlpha].string().size(), kInstallPathBytes - 1);
    // One more character makes kInstallPathBytes characters. The path is then rejected as a whole,
    // and the edition is left without a path.
    DriverEditions cut = Read(alpha + "/" + tooLong.substr(1) + "\nVersion=7.5\n");
    EXPECT_FALSE(cut.usable[kEditionAlpha]);
    EXPECT_TRUE(cut.installPath[kEditionAlpha].empty());
    // Gamma's path here is kInstallPathBytes + 1 characters long, and Gamma is refused as well.
    EXPECT_FALSE(Read("[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/" + tooLong + "\n").usable[kEditionGamma]);

    // "7.5" followed by enough digits to fill the buffer is not a version of 7.5.
    const std::string version15 = "7.5" + std::string(kVersionBytes - 4, '0');
    // "7.5" plus kVersionBytes - 4 zeros is kVersionBytes - 1 characters, which fits and reads as
    // 7.5.
    EXPECT_TRUE(Read(alpha + "/opt/a\nVersion=" + version15 + "\n").newDriverGeneration);
    // One more zero makes kVersionBytes characters. The value is rejected instead of being cut
    // back to a string that still reads as 7.5.
    DriverEditions version16 = Read(alpha + "/opt/a\nVersion=" + version15 + "0\n");
    EXPECT_FALSE(version16.usable[kEditionAlpha]);
    EXPECT_FALSE(version16.newDriverGeneration);
    // No version, or one that is no number, reads as 0.
    EXPECT_FALSE(Read(alpha + "/opt/a\n").usable[kEditionAlpha]);
    // A version that is not a number reads as 0, which is below 6.51.
    EXPECT_FALSE(Read(alpha + "/opt/a\nVersion=seven\n").usable[kEditionAlpha]);
}

TEST(DriverEditions, TonalFilesGoToTheScannersEditionOrElseAlpha) {
    DriverEditions e = Read(
        "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=/opt/a\nVersion=7.5\n"
        "[Software\\Veltrano\\Opticap Gamma]\nInstallPath=/opt/g\n");
    // A usable edition with a path gets its own folder back. Any other index, such as 7 (no
    // edition read here), falls back to Alpha's path.
    EXPECT_EQ(e.TonalFolderFor(kEditionGamma), "/opt/g");
    EXPECT_EQ(e.TonalFolderFor(kEditionAlpha), "/opt/a");
    EXPECT_EQ(e.TonalFolderFor(7), "/opt/a");
}

}  // namespace
}  // namespace tqx::scanner
