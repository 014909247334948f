// The catalogue of installed reference files: the category test over every
// spelling, header reading, the ordered insertion, a set of real headers,
// and Q60/ folders that are anything but tidy.
#include "core/target_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_folder.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;

TEST(TargetCategory, EveryKodakSpellingOfEachLotCodeFindsItsCategory) {
    const struct {
        const char* code;
        TargetCategory category;
    } lots[] = {{"R1", kKodakReflective}, {"R2", kKodakReflective}, {"E1", kKodakFilmE1}, {"E3", kKodakFilmE3}};
    for (const auto& lot : lots) {
        for (const char* q : {"Q60", "q60", "Q-60", "q-60"}) {
            for (bool upper : {true, false}) {
                std::string code = lot.code;
                code[0] = static_cast<char>(upper ? code[0] : std::tolower(code[0]));
                const std::string name = std::string("2004:02 ") + q + code + " Target";
                for (bool reflective : {true, false}) {
                    const CategoryTest test = TestCategory(name, reflective);
                    EXPECT_EQ(test.category, lot.category) << name;
                    EXPECT_FALSE(test.generic) << name;
                }
            }
        }
    }
    // Near misses fall through to the media.
    for (const char* name : {"Q60R3", "Q 60R1", "Q60-R1", "Q60E2", "Q--60E1", "Q6OR1"}) {
        EXPECT_EQ(TestCategory(name, true).category, kOtherReflective) << name;
        EXPECT_EQ(TestCategory(name, false).category, kOtherFilm) << name;
    }
}

TEST(TargetCategory, MakersAndKindsAreTestedInTheirOrderAfterTheKodakForms) {
    // A Kodak form wins over everything after it.
    EXPECT_EQ(TestCategory("2007:01 Q60E3 IT8.7/1 Works", true).category, kKodakFilmE3);
    EXPECT_EQ(TestCategory("LaserSoft Q60R2", false).category, kKodakReflective);
    // The generic makers in any case, before the kinds; Wolf Faust is marked.
    for (const char* name : {"2008:03 LaserSoft Imaging AG", "lasersoft IT8.7/1", "LASERSOFT"}) {
        const CategoryTest test = TestCategory(name, true);
        EXPECT_TRUE(test.generic) << name;
        EXPECT_FALSE(test.wolfFaust) << name;
        EXPECT_EQ(test.category, kNoCategory) << name;
    }
    const CategoryTest wolf = TestCategory("2006:05 wolf faust IT8.7/2", false);
    EXPECT_TRUE(wolf.generic);
    EXPECT_TRUE(wolf.wolfFaust);
    EXPECT_FALSE(TestCategory("WolfFaust", true).generic);
    // The kinds, upper-cased, before the media.
    EXPECT_EQ(TestCategory("Acme it8.7/2 and IT8.7/1", false).category, kOtherReflective);
    EXPECT_EQ(TestCategory("Acme it8.7/1", true).category, kOtherFilm);
    EXPECT_EQ(TestCategory("", true).category, kOtherReflective);
    EXPECT_EQ(TestCategory("", false).category, kOtherFilm);
}

TEST(TargetHeader, NamesKodakLotsBySerialAndOthersByDateAndMaker) {
    const std::string descriptor(70, 'd');
    const std::string kodak = "IT8.7/2\nDESCRIPTOR\t\"" + descriptor + "\"\nMANUFACTURER\t\"Eastman Kodak Company\"\n" +
                              "SERIAL\t\"" + std::string(70, 's') + "\"\n";
    TargetHeader atStartUp = ParseTargetHeader(kodak, kStartUpDescriptorLimit);
    EXPECT_TRUE(atStartUp.kodak);
    EXPECT_EQ(atStartUp.displayName, std::string(63, 's') + " " + std::string(36, 'd'));
    EXPECT_EQ(ParseTargetHeader(kodak, kHeaderValueLimit).displayName,
              std::string(63, 's') + " " + std::string(63, 'd'));

    const TargetHeader other =
        ParseTargetHeader("MANUFACTURER \"KODAK " + std::string(70, 'm') + "\"\nPROD_DATE \"2008:03\"\n", 36);
    EXPECT_FALSE(other.kodak);  // the maker's name is matched case-sensitively
    EXPECT_EQ(other.manufacturer.size(), kHeaderValueLimit);
    EXPECT_EQ(other.displayName, "2008:03 " + other.manufacturer);

    // Unclosed and missing values are empty; a maker beyond 512 bytes is none.
    EXPECT_EQ(ParseTargetHeader("PROD_DATE \"2008\"\nMANUFACTURER \"Acme", 36).displayName, "2008 ");
    EXPECT_EQ(ParseTargetHeader("MANUFACTURER Acme", 36).displayName, " ");
    EXPECT_FALSE(ParseTargetHeader(std::string(kHeaderBytes, ' ') + "MANUFACTURER \"Kodak\"", 36).hasManufacturer);
}

TEST(TargetCatalogue, InsertionKeepsNamesInDescendingByteOrderWithEqualNamesInArrivalOrder) {
    std::vector<CatalogueEntry> list;
    const char* names[] = {"b", "a", "c", "b", "Z", "\xC3\xA9", "b"};
    for (size_t i = 0; i < std::size(names); ++i) InsertOrdered(list, {names[i], std::to_string(i)});
    std::vector<std::string> order;
    for (const auto& e : list) order.push_back(e.name + "@" + e.path.string());
    // Bytes compare unsigned; capitals sort below small letters.
    EXPECT_EQ(order, (std::vector<std::string>{"\xC3\xA9@5", "c@2", "b@0", "b@3", "b@6", "a@1", "Z@4"}));
}

// A program directory with its Q60/ folder.
class Q60Folder : public testing::ProgramFolder {
protected:
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Q60() / name, std::ios::binary) << text;
    }

    TargetCatalogue Build(bool reflective, bool small = false, bool atStartUp = true) const {
        TargetCatalogue catalogue;
        catalogue.Build({root_, reflective, small, atStartUp, {}});
        return catalogue;
    }
    static std::vector<std::string> Files(const TargetCatalogue& catalogue, int category) {
        std::vector<std::string> files;
        for (const auto& e : catalogue.Category(category)) files.push_back(e.path.filename().string());
        return files;
    }
};

using Names = std::vector<std::string>;

TEST_F(Q60Folder, BundledAndTestHeadersLandInTheirCategoriesInDescendingNameOrder) {
    CopyHeaders("data/Q60");
    CopyHeaders("tests/core/q60");
    const TargetCatalogue reflective = Build(true);
    // 2005:01 Q-60r2, 2004:02 Q60R1 (the 6 above the -), 2004:02 Q-60R1, 2003:11 Q60R1.
    EXPECT_EQ(Files(reflective, kKodakReflective),
              (Names{"KR2.Q60", "K200402.Q60", "Q60R1_200402.Q60", "K200311.Q60"}));
    EXPECT_EQ(Files(reflective, kKodakFilmE1), Names{"KE1.Q60"});
    // A maker named with Q60E3 and IT8.7/1 is a Kodak E3 by its name.
    EXPECT_EQ(Files(reflective, kKodakFilmE3), (Names{"LABS.Q60", "KE3.Q60"}));
    // LaserSoft without IT8.7 lines go by the R in their names; Wolf Faust by its line.
    EXPECT_EQ(Files(reflective, kOtherReflective), (Names{"WF0605.Q60", "R090101.Q60", "R080311.Q60", "NOMAKER.Q60"}));
    EXPECT_EQ(Files(reflective, kOtherFilm), (Names{"E090101.Q60", "E080311.Q60"}));
    EXPECT_EQ(reflective.Category(kOtherReflective)[0].name, "WF0605 - 2006:05 Wolf Faust");
    EXPECT_EQ(reflective.Category(kOtherFilm)[1].name, "E080311 -2008:03 LaserSoft Imaging AG");
    EXPECT_EQ(reflective.Category(kKodakReflective)[2].name, "2004:02 Q-60R1 Reflective Color Input Target");
    EXPECT_EQ(reflective.Category(kKodakReflective)[2].path, Q60() / "Q60R1_200402.Q60");
    EXPECT_EQ(reflective.Category(kOtherReflective)[3].name, "NOMAKER.Q60");

    // A name that says nothing goes by the media of the build.
    EXPECT_EQ(Files(Build(false), kOtherFilm), (Names{"NOMAKER.Q60", "E090101.Q60", "E080311.Q60"}));
    // The small transparency area lists only the generic makers' E0 lots.
    const TargetCatalogue small = Build(false, true);
    EXPECT_TRUE(small.Category(kOtherReflective).empty());
    EXPECT_EQ(Files(small, kOtherFilm), (Names{"NOMAKER.Q60", "E090101.Q60", "E080311.Q60"}));
    EXPECT_EQ(Files(small, kKodakReflective).size(), 4u);

    // The media's groups, in menu order.
    const auto film = reflective.ForMedia(false, false);
    ASSERT_EQ(film.first.size(), 3u);  // E1 directly followed by E3
    EXPECT_EQ(film.first[0].path.filename(), "KE1.Q60");
    EXPECT_EQ(reflective.ForMedia(false, true).first.size(), 2u);  // E3 only
    EXPECT_EQ(reflective.ForMedia(true, false).second.size(), 4u);
}

TEST_F(Q60Folder, TheDescriptorIsCutTo36AtStartUpAndTo63AfterAModelChange) {
    // The lot code lies beyond the 36th character of the descriptor.
    Write("LONG.Q60", "MANUFACTURER \"Kodak\"\nSERIAL \"2004:07\"\nDESCRIPTOR \"Professional Ektachrome "
                      "Transparency q60e3\"\n");
    EXPECT_EQ(Files(Build(true, false, true), kOtherReflective), Names{"LONG.Q60"});
    const TargetCatalogue rebuilt = Build(true, false, false);
    EXPECT_EQ(Files(rebuilt, kKodakFilmE3), Names{"LONG.Q60"});
    EXPECT_EQ(rebuilt.Category(kKodakFilmE3)[0].name, "2004:07 Professional Ektachrome Transparency q60e3");
}

TEST_F(Q60Folder, GarbageEmptyHugeAndOddEntriesNeitherCrashNorHangNorGetCut) {
    std::string garbage;
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xFF);
    Write("garbage.Q60", garbage);
    Write("empty.Q60", "");
    Write("nul.Q60", std::string("IT8.7/2") + '\0' + "MANUFACTURER \"Kodak\"");
    // A generic maker's file too big to read line by line, and a Kodak one.
    Write("Rhuge.Q60", "MANUFACTURER \"LaserSoft\"\nPROD_DATE \"2008\"\n");
    fs::resize_file(Q60() / "Rhuge.Q60", kMaxCatalogueFileBytes + 1);
    Write("Khuge.Q60", "MANUFACTURER \"Kodak\"\nSERIAL \"2001:01\"\nDESCRIPTOR \"Q60R1\"\n");
    fs::resize_file(Q60() / "Khuge.Q60", kMaxCatalogueFileBytes + 1);
    // What is no regular file is no target: a folder, a pipe, a dangling link.
    fs::create_directory(Q60() / "folder.Q60");
    ASSERT_EQ(mkfifo((Q60() / "pipe.Q60").c_str(), 0644), 0);
    fs::create_symlink(Q60() / "gone", Q60() / "dangling.Q60");
    Write("other.txt", "MANUFACTURER \"Kodak\"\nDESCRIPTOR \"Q60R1\"\n");
    // Names of 250 bytes and more, generic and Kodak.
    const std::string longBase(251, 'E');
    Write(longBase + ".Q60", "IT8.7/1\nMANUFACTURER \"LaserSoft\"\nPROD_DATE \"2009\"\n");
    const std::string longKodak = std::string(250, 'k') + ".q60";
    Write(longKodak, "MANUFACTURER \"Kodak\"\nSERIAL \"1999:01\"\nDESCRIPTOR \"Q60R2\"\n");

    const TargetCatalogue catalogue = Build(true);
    EXPECT_EQ(Files(catalogue, kKodakReflective), (Names{"Khuge.Q60", longKodak}));
    // The generic file too big to read by lines goes by the R in its name.
    EXPECT_EQ(Files(catalogue, kOtherReflective), (Names{"nul.Q60", "garbage.Q60", "empty.Q60", "Rhuge.Q60"}));
    EXPECT_EQ(catalogue.Category(kOtherReflective)[0].name, "nul.Q60");  // a maker after a NUL is none
    ASSERT_EQ(Files(catalogue, kOtherFilm), Names{longBase + ".Q60"});
    EXPECT_EQ(catalogue.Category(kOtherFilm)[0].name, longBase + " -2009 LaserSoft");
    EXPECT_EQ(catalogue.Category(kOtherFilm)[0].path, Q60() / (longBase + ".Q60"));
    EXPECT_EQ(catalogue.Category(kKodakReflective)[1].path, Q60() / longKodak);

    // No Q60/ folder at all.
    fs::remove_all(Q60());
    const TargetCatalogue none = Build(true);
    for (int category = 1; category <= kCategoryCount; ++category) EXPECT_TRUE(none.Category(category).empty());
}

}  // namespace
}  // namespace tqx::core
