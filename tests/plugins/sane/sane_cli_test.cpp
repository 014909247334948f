// tqx-cli scanners and scan with the staged registry whose edition is the
// SANE build, against SANE's test backend.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>

#include "cli_run.h"
#include "sane_fixture.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;
using testing::RunCli;

class SaneCli : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Environment(const std::string& testConf = {}) {
        fs::path config = testing::UseTestBackend(testConf);
        // The program unloads SANE before it exits, so what SANE leaves
        // behind cannot be told from ours there (see sane_leaks.cpp).
        return "ASAN_OPTIONS=detect_leaks=0 SANE_CONFIG_DIR=" + Quoted(config) +
               " TQX_REGISTRY=" + Quoted(fs::path(TQX_STAGE_DIR) / "registry-sane.ini") +
               " TQX_COLOR_DIR=" + Quoted(root_ / "icc");
    }

    fs::path root_;
};

TEST_F(SaneCli, ScannersListsTheTestDevicesAndMarksTheOpenOne) {
    auto run = RunCli("scanners", Environment());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("edition Alpha"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("* device 0: Noname frontend-tester  model 0060_0000"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  device 1: Noname frontend-tester  model 0060_0000"), std::string::npos) << run.out;
}

TEST_F(SaneCli, ScanPreviewsFramesAndWritesASixteenBitScan) {
    auto run = RunCli("scan --out-raw " + Quoted(root_ / "raw.tif") + " --out-preview " + Quoted(root_ / "preview.png"),
                      Environment());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("preview 393x393"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("at 16 bits per channel"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("sec remaining"), std::string::npos) << run.err;  // no lamp to wait for
    TIFF* tif = TIFFOpen((root_ / "raw.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint16_t bits = 0, samples = 0;
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFClose(tif);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(samples, 3);
}

}  // namespace
}  // namespace tqx
