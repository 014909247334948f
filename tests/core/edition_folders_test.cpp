// Where the tone and colour files of each driver edition go: the edition's
// own folders while the program may write them, else the user's copy of the
// edition, named after its folder.
#include "edition_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program_folder.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;

class EditionFolders : public testing::ProgramFolder {
protected:
    // An installed program: <root>/usr/bin beside <root>/usr/lib/tqx.
    base::ProgramPaths Installed() const {
        base::ProgramPaths paths;
        paths.programDirectory = root_ / "usr" / "bin";
        paths.layout = base::InstallLayout::kSystem;
        paths.userDataDirectory = root_ / "home" / "tqx";
        return paths;
    }
    fs::path Edition(const std::string& name) const {
        const fs::path folder = root_ / "usr" / "lib" / "tqx" / name;
        fs::create_directories(folder / "Scanners");
        return folder;
    }
};

TEST_F(EditionFolders, TheEditionsOfAnInstalledProgramAreServedInTheUsersCopies) {
    const base::ProgramPaths paths = Installed();
    const fs::path alpha = Edition("Opticap Alpha");
    const fs::path sane = Edition("SANE");
    // Whoever runs it, root too: the installed folders are the package's.
    const fs::path copy = TonalFolderOf(alpha, paths);
    EXPECT_EQ(copy, paths.userDataDirectory / "Opticap Alpha");
    EXPECT_TRUE(fs::is_directory(copy));
    EXPECT_FALSE(fs::exists(alpha / "DCT"));
    // A folder named with a closing slash is the same edition.
    EXPECT_EQ(TonalFolderOf(sane.string() + "/", paths), paths.userDataDirectory / "SANE");

    // Editions elsewhere that the user may write keep their own folders; a
    // folder that has gone stays as named (its files are passed over), and
    // an empty slot stays empty.
    const fs::path elsewhere = root_ / "opt" / "Opticap Gamma";
    fs::create_directories(elsewhere);
    const std::vector<fs::path> folders =
        TonalFoldersOf({alpha, {}, elsewhere, root_ / "gone" / "Opticap Delta"}, paths);
    EXPECT_EQ(folders, (std::vector<fs::path>{copy, {}, elsewhere, root_ / "gone" / "Opticap Delta"}));
    EXPECT_FALSE(fs::exists(paths.userDataDirectory / "Opticap Delta"));
}

TEST_F(EditionFolders, ATreeThatRunsInPlaceWritesItsOwnEditionsAndWithoutAUserFolderNothingMoves) {
    base::ProgramPaths tree;
    tree.programDirectory = root_ / "stage" / "TQX";
    tree.userDataDirectory = root_ / "home" / "tqx";
    const fs::path alpha = root_ / "stage" / "Opticap Alpha";
    fs::create_directories(alpha / "DCT");
    EXPECT_EQ(TonalFolderOf(alpha, tree), alpha);

    base::ProgramPaths noUserFolder = Installed();
    noUserFolder.userDataDirectory.clear();
    const fs::path sane = Edition("SANE");
    EXPECT_EQ(TonalFolderOf(sane, noUserFolder), sane);
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

}  // namespace
}  // namespace tqx::core
