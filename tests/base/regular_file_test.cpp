#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tqx::base {
namespace {

namespace fs = std::filesystem;

// Neither a FIFO (whose open would wait for a writer) nor a device or a
// folder is taken; a regular file, also through a link, is.
TEST(RegularFile, OnlyARegularFileIsOpenedAndNothingBlocks) {
    const fs::path dir = fs::temp_directory_path() / ("tqx_regular_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "data.txt") << "IT8.7/2\n";
    fs::create_symlink(dir / "data.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    for (const fs::path& file : {dir / "data.txt", dir / "link.txt"}) {
        EXPECT_TRUE(IsRegularFile(file)) << file;
        std::FILE* opened = OpenRegularFile(file);
        ASSERT_NE(opened, nullptr) << file;
        char first = 0;
        EXPECT_EQ(std::fread(&first, 1, 1, opened), 1u);
        EXPECT_EQ(first, 'I');
        std::fclose(opened);
    }
    for (const fs::path& file : {dir / "fifo", fs::path("/dev/null"), dir, dir / "missing"}) {
        EXPECT_FALSE(IsRegularFile(file)) << file;
        EXPECT_EQ(OpenRegularFile(file), nullptr) << file;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tqx::base
