#include "base/temporary_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "cli_run.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;

TEST(WriteReplacing, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path dir = fs::temp_directory_path() / ("tqx_replace_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The longest legal name: a temporary beside it must not need more.
    const fs::path target = dir / (std::string(250, 'n') + ".tif");
    std::ofstream(target) << "old";
    const Status failed = WriteReplacing(target, [](const fs::path& file) {
        std::ofstream(file) << "half";
        return Status(Message::Verbatim("disk full"));
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Failure().Text(), "disk full");
    EXPECT_EQ(testing::SlurpFile(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    const Status written = WriteReplacing(target, [](const fs::path& file) {
        return std::ofstream(file) << "new" ? Status() : Status(Message::Verbatim("not written"));
    });
    EXPECT_TRUE(written) << written.Failure().Text();
    EXPECT_EQ(testing::SlurpFile(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tqx
