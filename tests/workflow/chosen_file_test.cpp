// A chosen file is looked at, never opened, before it goes on: a FIFO would
// block the thread that opens it.
#include "workflow/chosen_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/string_table.h"

namespace tqx::workflow {
namespace {

namespace fs = std::filesystem;

TEST(ChosenFile, OnlyARegularFileGoesOnAndTheRestSayWhy) {
    const fs::path folder = fs::temp_directory_path() / ("tqx_chosen_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "target.Q60") << "IT8.7/2\n";
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "target.Q60", folder / "link");
    EXPECT_TRUE(CheckChosenFile(folder / "target.Q60"));
    EXPECT_TRUE(CheckChosenFile(folder / "link"));
    for (const fs::path& refused : {folder / "pipe", fs::path("/dev/zero"), folder, folder / "gone"}) {
        const base::Status checked = CheckChosenFile(refused);
        ASSERT_FALSE(checked) << refused;
        EXPECT_EQ(checked.Failure().id, base::msg::kCannotOpenFile) << refused;
        EXPECT_EQ(checked.Failure().reason.rfind(refused.string() + ": ", 0), 0u) << checked.Failure().reason;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tqx::workflow
