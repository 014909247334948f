// The Type menu as data over a Q60/ folder of real headers: its items and
// separators per media, the stored type index, the custom reference file,
// the paths handed on and the Kodak flag.
#include "core/type_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_folder.h"
#include "recording_operator.h"
#include "base/program_paths.h"
#include "base/settings_file.h"
#include "base/string_table.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;
using Media = TypeMenu::Media;
using Commands = std::vector<int>;  // 0 for a separator

constexpr Media kReflective{true, false};
constexpr Media kFilm{false, false};
constexpr Media kSmallFilm{false, true};
constexpr int kSelect = kSelectTargetFileCommand;

class TypeMenuTest : public testing::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        CopyHeaders("data/Q60");
        CopyHeaders("tests/core/q60");
    }

    TypeMenu Built(Media media, bool atStartUp = true) const {
        TypeMenu menu;
        menu.BuildCatalogue(root_, media, atStartUp);
        menu.Build(media, Settings());
        return menu;
    }
    fs::path Settings() const { return root_ / "TQX.ini"; }
    fs::path File(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name) << text;
        return root_ / name;
    }

    // A bundled reference file with its first `from` replaced by `to`.
    static std::string Bundled(const char* name, const std::string& from, const std::string& to) {
        std::ifstream in(std::string(TQX_SOURCE_DIR) + "/data/Q60/" + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!from.empty()) text.replace(text.find(from), from.size(), to);
        return text;
    }

    static Commands CommandsOf(const TypeMenu& menu) {
        Commands commands;
        for (const TypeMenuItem& item : menu.Items()) commands.push_back(item.separator ? 0 : item.command);
        return commands;
    }
};

TEST_F(TypeMenuTest, EachMediaListsItsGroupsBetweenTheSelectEntries) {
    const TypeMenu reflective = Built(kReflective);
    EXPECT_EQ(CommandsOf(reflective),
              (Commands{kSelect, 0, 10000, 10001, 10002, 10003, 0, 10004, 10005, 10006, 10007, 0, kSelect}));
    const auto& items = reflective.Items();
    EXPECT_EQ(items[0].text, "Select Target Data File...");
    EXPECT_EQ(items[2].text, "2005:01 Q-60r2 Color Input Target");
    EXPECT_TRUE(items[2].padToButton);
    EXPECT_FALSE(items[3].padToButton);
    EXPECT_EQ(items[7].text, "WF0605 - 2006:05 Wolf Faust");
    EXPECT_EQ(reflective.CheckedCommand(), 10000);
    EXPECT_EQ(reflective.ButtonCaption(), items[2].text);

    // Film: E1 runs straight into E3; the small area has E3 only.
    EXPECT_EQ(CommandsOf(Built(kFilm)),
              (Commands{kSelect, 0, 10000, 10001, 10002, 0, 10003, 10004, 10005, 0, kSelect}));
    EXPECT_EQ(CommandsOf(Built(kSmallFilm)),
              (Commands{kSelect, 0, 10000, 10001, 0, 10002, 10003, 10004, 0, kSelect}));

    // Without other reflective targets no separator follows the Kodak group.
    for (const char* name : {"WF0605.Q60", "R090101.Q60", "R080311.Q60", "NOMAKER.Q60"}) fs::remove(Q60(name));
    EXPECT_EQ(CommandsOf(Built(kReflective)), (Commands{kSelect, 0, 10000, 10001, 10002, 10003, 0, kSelect}));

    // Without any: the two select entries, and no reference file.
    fs::remove_all(root_ / "Q60");
    TypeMenu none = Built(kReflective);
    EXPECT_EQ(CommandsOf(none), (Commands{kSelect, 0, 0, kSelect}));
    EXPECT_EQ(none.CheckedCommand(), 0);
    EXPECT_TRUE(none.ReferencePath().empty());
    EXPECT_TRUE(none.CompanionPath().empty());
    EXPECT_FALSE(none.ChooseEntry(10000));
}

TEST_F(TypeMenuTest, TheStoredIndexOfEachMediaIsUsedWhenItNamesAnEntry) {
    const struct {
        const char* settings;
        Media media;
        int checked;
    } cases[] = {
        {"Q60R1 Type=2", kReflective, 10002},
        {"Q60R1 Type=7", kReflective, 10007},
        {"Q60R1 Type=8", kReflective, 10000},  // one beyond the list
        {"Q60R1 Type=-3", kReflective, 10000},
        {"Q60R1 Type=x", kReflective, 10000},
        {"Q60E1E3 Type=4", kFilm, 10004},
        {"Q60E3 Type=4", kSmallFilm, 10004},
        {"Q60E1E3 Type=4", kSmallFilm, 10000},  // another media's key
    };
    for (const auto& c : cases) {
        std::ofstream(Settings()) << "[Target]\n" << c.settings << "\n";
        TypeMenu menu = Built(c.media);
        EXPECT_EQ(menu.CheckedCommand(), c.checked) << c.settings;
        // Stored under the media's own key, as it reads it.
        ASSERT_TRUE(menu.ChooseEntry(10001));
        ASSERT_TRUE(menu.StoreTypeIndex(Settings()));
        EXPECT_EQ(base::ReadProfileInt(Settings(), "Target", TypeMenu::TypeKey(c.media)), 1) << c.settings;
    }
    std::ofstream(Settings()) << "[Target]\nQ60R1 Type=2\n";
    const TypeMenu menu = Built(kReflective);
    EXPECT_EQ(menu.ReferencePath(), Q60("Q60R1_200402.Q60"));
    EXPECT_EQ(menu.CompanionPath(), Q60("Q60R1_200402.Q60"));
    EXPECT_EQ(menu.ButtonCaption(), "2004:02 Q-60R1 Reflective Color Input Target");
}

TEST_F(TypeMenuTest, ACustomFileIsCheckedForItsMediaAndTakesTheChoiceUntilAnEntryIsChosen) {
    testing::RecordingOperator op;
    TypeMenu menu = Built(kReflective);
    const Commands before = CommandsOf(menu);
    // Whole target data files, made from the bundled ones: a custom file is
    // checked as profile creation checks it.
    const fs::path film = File("film.it8", Bundled("E080311.Q60", "\"LaserSoft Imaging AG\"", "\"Eastman Kodak\""));
    const fs::path paper = File("paper.txt", Bundled("R080311.Q60", "", ""));
    const fs::path other = File("other.q60", Bundled("R080311.Q60", "MANUFACTURER",
                                                     "NOTE\t\"" + std::string(500, '-') + "\"\r\nMANUFACTURER"));

    // The operator sees what the front end shows of the answer.
    auto accept = [&](const fs::path& file) {
        const base::Status accepted = menu.AcceptCustomFile(file);
        op.Show(accepted);
        return accepted.Ok();
    };
    // Refused: the previous choice stays, menu and all.
    EXPECT_FALSE(accept(root_ / "missing.it8"));
    EXPECT_FALSE(accept(film));
    EXPECT_FALSE(accept(File("short", "IT8.7")));
    EXPECT_EQ(op.MessageIds(), (std::vector<int>{base::msg::kCannotOpenFile, base::msg::kInvalidTargetFile,
                                                 base::msg::kInvalidTargetFile}));
    EXPECT_EQ(CommandsOf(menu), before);
    EXPECT_EQ(menu.CheckedCommand(), 10000);
    EXPECT_FALSE(menu.CustomActive());

    // Accepted: the first select entry moves to the end with the file's name.
    ASSERT_TRUE(accept(paper));
    EXPECT_EQ(menu.Items().front().separator, true);
    EXPECT_EQ(menu.Items().back().text, "Select Target Data File... (paper.txt)");
    EXPECT_EQ(menu.CheckedCommand(), kSelect);
    EXPECT_EQ(menu.ButtonCaption(), "Select Target Data File... (paper.txt)");
    EXPECT_EQ(menu.ReferencePath(), paper);
    EXPECT_EQ(menu.CompanionPath(), root_ / "TDF" / "paper.tdf");
    EXPECT_FALSE(menu.KodakTarget());
    // Another one: the button names the file now in use.
    ASSERT_TRUE(accept(other));
    EXPECT_EQ(menu.ButtonCaption(), "Select Target Data File... (other.q60)");
    EXPECT_EQ(menu.ReferencePath(), other);
    EXPECT_TRUE(menu.KodakTarget());  // no maker named in its first 512 bytes
    EXPECT_EQ(menu.LastCustomPath(), other);

    // The same media chosen again keeps the custom choice, named first.
    menu.Build(kReflective, Settings());
    EXPECT_EQ(menu.Items().front().text, "Select Target Data File... (other.q60)");
    EXPECT_EQ(menu.CheckedCommand(), kSelect);
    EXPECT_EQ(menu.ReferencePath(), other);
    // Film has its own choice, and checks its files for film.
    menu.Build(kFilm, Settings());
    EXPECT_FALSE(menu.CustomActive());
    EXPECT_EQ(menu.ReferencePath(), Q60("KE1.Q60"));
    EXPECT_TRUE(menu.LastCustomPath().empty());
    EXPECT_FALSE(accept(paper));
    EXPECT_TRUE(accept(film));
    menu.Build(kReflective, Settings());
    EXPECT_EQ(menu.ReferencePath(), other);

    // A catalogue entry ends the custom choice and its name.
    ASSERT_TRUE(menu.ChooseEntry(10003));
    EXPECT_FALSE(menu.CustomActive());
    EXPECT_EQ(menu.Items().back().text, "Select Target Data File...");
    EXPECT_EQ(menu.CheckedCommand(), 10003);
    EXPECT_EQ(menu.ReferencePath(), Q60("K200311.Q60"));
    menu.Build(kReflective, Settings());
    EXPECT_EQ(menu.Items().front().text, "Select Target Data File...");
    EXPECT_EQ(menu.LastCustomPath(), other);  // still offered by the next dialog
    EXPECT_FALSE(menu.ChooseEntry(10008));
    EXPECT_FALSE(menu.ChooseEntry(kSelect));
}

TEST_F(TypeMenuTest, TheKodakFlagFollowsTheChosenFileAndStaysWhenItCannotBeOpened) {
    TypeMenu menu = Built(kReflective);
    EXPECT_TRUE(menu.KodakTarget());
    ASSERT_TRUE(menu.ChooseEntry(10005));  // R090101: LaserSoft
    EXPECT_FALSE(menu.KodakTarget());
    fs::remove(Q60("K200311.Q60"));
    ASSERT_TRUE(menu.ChooseEntry(10003));
    EXPECT_FALSE(menu.KodakTarget());
    ASSERT_TRUE(menu.ChooseEntry(10007));  // NOMAKER: no maker is a Kodak target
    EXPECT_TRUE(menu.KodakTarget());
}

TEST_F(TypeMenuTest, ThousandsOfFilesAreListedInOrderUpToTheLastCatalogueCommand) {
    fs::remove_all(root_ / "Q60");
    fs::create_directories(root_ / "Q60");
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i) {
        const std::string serial = std::to_string(10000 + (i * 7919) % kFiles);  // all, shuffled
        std::ofstream(Q60("K" + serial + ".Q60"))
            << "MANUFACTURER \"Kodak\"\nSERIAL \"" << serial << "\"\nDESCRIPTOR \"Q60R1\"\n";
    }
    const TypeMenu menu = Built(kReflective);
    const auto& listed = menu.Catalogue().Category(kKodakReflective);
    ASSERT_EQ(listed.size(), static_cast<size_t>(kFiles));
    for (size_t i = 1; i < listed.size(); ++i) ASSERT_GT(listed[i - 1].name, listed[i].name);
    // Commands 10000-10998 only: 10999 stays the select entry's.
    const Commands commands = CommandsOf(menu);
    ASSERT_EQ(commands.size(), static_cast<size_t>(kMaxTypeEntries) + 4);
    EXPECT_EQ(commands[commands.size() - 3], kSelect - 1);
    EXPECT_EQ(commands.back(), kSelect);
    EXPECT_EQ(menu.Items()[2].text, std::to_string(10000 + kFiles - 1) + " Q60R1");
}

// An installed program (its folders are not the user's to write, whoever runs
// it) lists the reference files the user added to their own Q60/ folder
// beside the installed ones, by the same rules; the choice hands on the
// user's file.
TEST_F(TypeMenuTest, AnInstalledProgramListsTheUsersReferenceFilesBesideItsOwn) {
    base::ProgramPaths paths;
    paths.programDirectory = root_ / "usr" / "bin";
    paths.userDataDirectory = root_ / "home" / "tqx";
    fs::create_directories(paths.programDirectory);
    fs::create_directories(root_ / "usr" / "lib" / "tqx");
    paths.layout = base::LayoutOf(paths.programDirectory);
    ASSERT_EQ(paths.layout, base::InstallLayout::kSystem);
    const fs::path installed = paths.ReferenceFolder();
    const fs::path user = paths.userDataDirectory / "Q60";
    fs::create_directories(installed.parent_path());
    fs::rename(root_ / "Q60", installed);
    fs::create_directories(user);
    for (const char* name : {"K200311.Q60", "KR2.Q60", "E090101.Q60"}) fs::rename(installed / name, user / name);
    ASSERT_EQ(paths.UserReferenceFolder(), user);

    TypeMenu menu;
    menu.BuildCatalogue(paths, kReflective, true);
    menu.Build(kReflective, Settings());
    std::vector<fs::path> kodak;
    for (const CatalogueEntry& e : menu.Catalogue().Category(kKodakReflective)) kodak.push_back(e.path);
    EXPECT_EQ(kodak, (std::vector<fs::path>{user / "KR2.Q60", installed / "K200402.Q60",
                                            installed / "Q60R1_200402.Q60", user / "K200311.Q60"}));
    ASSERT_TRUE(menu.ChooseEntry(10003));
    EXPECT_EQ(menu.ReferencePath(), user / "K200311.Q60");
    EXPECT_EQ(menu.CompanionPath(), user / "K200311.Q60");
    EXPECT_TRUE(menu.KodakTarget());

    // A generic maker's file of the user's is placed by its own lines.
    menu.BuildCatalogue(paths, kFilm, true);
    const auto& film = menu.Catalogue().Category(kOtherFilm);
    EXPECT_TRUE(std::any_of(film.begin(), film.end(), [&](const CatalogueEntry& e) {
        return e.path == user / "E090101.Q60" && e.name == "E090101 -2009:01 LaserSoft Imaging AG";
    }));

    // Without a user folder only the installed files are listed.
    paths.userDataDirectory.clear();
    menu.BuildCatalogue(paths, kReflective, true);
    EXPECT_EQ(menu.Catalogue().Category(kKodakReflective).size(), 2u);
}

}  // namespace
}  // namespace tqx::core
