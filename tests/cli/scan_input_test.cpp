// Scan files that do not fit in memory: the command ends with the program's
// message 2006 and status 1, never with an uncaught exception.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"

namespace fs = std::filesystem;

namespace {

// An 8-bit grey PNG of zeros, written row by row: a few hundred kilobytes
// on disk, three times its pixels once spread to the RGB planes.
[[maybe_unused]] void WriteBlankGreyPng(const fs::path& path, uint32_t width, uint32_t height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(width, 0);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST(ScanInput, RunningOutOfMemoryForThePlanesShowsMessage2006) {
#ifdef TQX_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
    const fs::path dir = fs::temp_directory_path() / ("tqx_scan_input_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path scan = dir / "large.png";
    WriteBlankGreyPng(scan, 8000, 8000);  // 64 MB to read, 192 MB for each RGB plane
    const std::string target = std::string(TQX_SOURCE_DIR) + "/data/Q60/R080311.Q60";
    const tqx::testing::CliRun run = tqx::testing::RunCli(
        "evaluate --profile " + tqx::testing::Quoted(dir / "none.icm") + " --scan " + tqx::testing::Quoted(scan) +
            " --marks 10,10,7000,10,7000,4000 --target '" + target + "' --media reflective",
        "ulimit -v 400000;");
    fs::remove_all(dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Not enough memory."), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
#endif
}

}  // namespace
