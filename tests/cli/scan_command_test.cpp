// tqx-cli scanners and scan against the staged install's simulated scanners.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>

#include "cli_run.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;
using testing::RunCli;

// Runs tqx-cli scanners and scan against the simulated scanners of the staged install, whose
// registry StagedRegistry passes as TQX_REGISTRY. Each scan test works in a Scratch folder of its
// own and removes it when done, and the raw scan is read back with libtiff. Exit status 1 marks a
// failed command and 2 a usage error.
std::string StagedRegistry() { return "TQX_REGISTRY=" + Quoted(fs::path(TQX_STAGE_DIR) / "registry.ini"); }

fs::path Scratch(const std::string& name) {
    // The process id and the caller's name keep the folders of separate runs and tests apart; an
    // existing folder is reused as it is.
    fs::path dir = fs::temp_directory_path() / ("tqx-cli-scan-" + std::to_string(getpid()) + "-" + name);
    fs::create_directories(dir);
    return dir;
}

TEST(ScannersCommand, ListsTheDevicesOfEveryEditionAndMarksTheOpenOne) {
    auto run = RunCli("scanners", StagedRegistry());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("edition Alpha"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("edition Gamma"), std::string::npos) << run.out;
    // The asterisk marks device 0 of the listing as the open device.
    EXPECT_NE(run.out.find("* device 0: Opticap 4800 Pro  model 003C_0001"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Opticap 3600 Photo"), std::string::npos) << run.out;
}

TEST(ScannersCommand, WithoutEditionsReportsTheMissingScannerManager) {
    fs::path dir = Scratch("empty");
    // A registry with one unrelated key names no edition, so no scanner manager is found.
    std::ofstream(dir / "registry.ini") << "[Software\\Veltrano\\Other]\n";
    auto run = RunCli("scanners", "TQX_REGISTRY=" + Quoted(dir / "registry.ini"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Can't find Scanhost32.dll."), std::string::npos) << run.err;
    fs::remove_all(dir);
}

TEST(ScanCommand, PreviewsFramesAndScansTheTargetAtFullDepth) {
    fs::path dir = Scratch("full");
    // The three --out options ask for the raw scan, the sampling image and the preview.
    auto run = RunCli("scan --no-warmup --out-raw " + Quoted(dir / "raw.tif") + " --out-sampling " +
                          Quoted(dir / "sampling.png") + " --out-preview " + Quoted(dir / "preview.png"),
                      StagedRegistry());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("at 16 bits per channel"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(dir / "sampling.png"));
    EXPECT_TRUE(fs::exists(dir / "preview.png"));

    TIFF* tif = TIFFOpen((dir / "raw.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // TIFFGetField leaves a variable untouched when the tag is missing, so the zeros make a
    // missing tag fail the checks.
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFClose(tif);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(samples, 3);
    EXPECT_GT(width, height);  // landscape
    // The proposed frame holds the chart, not the whole bed: about its aspect.
    EXPECT_GT(width, 400u);
    EXPECT_NEAR(static_cast<double>(width) / height, 25.4 / 17.2, 0.2);
    fs::remove_all(dir);
}

TEST(ScanCommand, WaitsForTheLampCountingDownTheRemainingSeconds) {
    fs::path dir = Scratch("warmup");
    // One simulated device with LampOnSeconds and Noise set is given through TQX_SCANHOST_CONFIG.
    std::ofstream(dir / "devices.ini") << "[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=Warming\n"
                                          "LampOnSeconds=298\nNoise=0\n";
    auto run = RunCli("scan --out-raw " + Quoted(dir / "raw.tif"),
                      StagedRegistry() + " TQX_SCANHOST_CONFIG=" + Quoted(dir / "devices.ini"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The countdown goes to standard error; it must reach one second yet never show three, so only
    // a short wait is left.
    EXPECT_NE(run.err.find("Please wait... (1 sec remaining)"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("(3 sec remaining)"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

TEST(ScanCommand, BadUsageExitsWithTwo) {
    // scan without --out-raw, with an unknown media or with a --view value of 10 is a usage error;
    // --help needs no registry and exits 0.
    EXPECT_EQ(RunCli("scan", StagedRegistry()).status, 2);
    EXPECT_EQ(RunCli("scan --out-raw x.tif --media paper", StagedRegistry()).status, 2);
    EXPECT_EQ(RunCli("scan --out-raw x.tif --view 10", StagedRegistry()).status, 2);
    EXPECT_EQ(RunCli("scan --help").status, 0);
}

}  // namespace
}  // namespace tqx
