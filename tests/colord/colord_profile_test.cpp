// tqx-cli profile against the real colord on a private bus: the main profile
// becomes the default profile of the scanner's colour device, read back with
// colormgr. Without colord the run still succeeds, with a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli_run.h"
#include "private_colord.h"
#include "staged_copy.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::Quoted;

// One reference file, used both to make the synthetic scan and as the profile command's --target.
const std::string kTarget = std::string(TQX_SOURCE_DIR) + "/data/Q60/R080311.Q60";
// Text the run writes to stderr when it could not make its profile the scanner's default.
constexpr const char* kWarning = "not the scanner's default profile in colord";

// The value of colormgr's first "key:  value" line for key in text.
std::string Field(const std::string& text, const std::string& key) {
    // Only the first occurrence counts, and an absent key gives an empty string. For example,
    // "Filename:      /t/a.icm\n" with key "Filename" gives "/t/a.icm".
    const size_t at = text.find(key + ":");
    if (at == std::string::npos) return {};
    // Skips the colon and the padding spaces that colormgr puts before the value.
    const size_t value = text.find_first_not_of(' ', at + key.size() + 1);
    return text.substr(value, text.find('\n', value) - value);
}

struct Device {
    std::string id, vendor, model, serial;
};

// colord's scanner devices: colormgr prints each from its "Object Path:" on.
std::vector<Device> ScannerDevices(const testing::PrivateColord& colord) {
    const std::string out = colord.Colormgr("get-devices-by-kind scanner").out;
    std::vector<Device> devices;
    // Each block runs from one "Object Path:" up to the next, or to the end. Field then searches
    // only inside that block, so one device never takes another's values.
    for (size_t at = out.find("Object Path:"); at != std::string::npos;) {
        const size_t next = out.find("Object Path:", at + 1);
        const std::string block = out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        devices.push_back({Field(block, "Device ID"), Field(block, "Vendor"), Field(block, "Model"),
                           Field(block, "Serial")});
        at = next;
    }
    return devices;
}

std::string DefaultProfileFile(const testing::PrivateColord& colord, const std::string& deviceId) {
    // Empty when colormgr prints no Filename line, which is the case when the device has no
    // default profile.
    return Field(colord.Colormgr("device-get-default-profile " + Quoted(deviceId)).out, "Filename");
}

// One private install and one synthetic scan for the suite.
class ColordSuite : public ::testing::Test {
protected:
    // synthscan writes the scan and prints its mark positions on stdout. That output goes to
    // marks.txt, and its first line becomes --marks for every run of the suite.
    static void SetUpTestSuite() {
        stage_ = new testing::StagedCopy("colord");
        const fs::path scan = stage_->Root() / "scan.tif";
        const std::string command = std::string("'") + TQX_SYNTHSCAN_PATH + "' --target '" + kTarget +
                                    "' --width 1500 --height 1000 --out " + Quoted(scan) + " > " +
                                    Quoted(stage_->Root() / "marks.txt");
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string marks = testing::SlurpFile(stage_->Root() / "marks.txt");
        // Keeps only the first line, without its line ending, so the marks go into the command as
        // one word.
        marks = marks.substr(0, marks.find_first_of("\r\n"));
        // Each run adds its own --out. A test writes first.icm twice, and --overwrite is on every
        // run.
        arguments_ = "profile --scan " + Quoted(scan) + " --marks " + marks + " --target '" + kTarget +
                     "' --media reflective --overwrite";
    }
    static void TearDownTestSuite() { delete stage_; }

    void SetUp() override {
        // Named from the pid and the test name, so tests and parallel runs never share a folder.
        // It is removed first in case an earlier run left one behind.
        root_ = fs::temp_directory_path() /
                ("tqx_colord_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(SaneConfig());
        // SANE's test backend, one device, and no other backend.
        std::ofstream(SaneConfig() / "dll.conf") << "test\n";
        std::ofstream(SaneConfig() / "test.conf") << "number_of_devices 1\n";
    }
    fs::path SaneConfig() const { return root_ / "sane.d"; }
    void TearDown() override { fs::remove_all(root_); }

    // A profile of the scanner start-up selects: a SANE test-backend device
    // when sane, else a simulated one.
    CliRun Profile(const fs::path& out, bool sane, const std::string& environment,
                   const std::string& extra = {}) const {
        // The registry is rewritten before each run. In sane mode it has one edition whose
        // InstallPath is the copy's SANE folder; otherwise it has the two keys EditionKey makes.
        stage_->WriteRegistry(sane ? "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=" +
                                         (stage_->Root() / "SANE").string() + "\nVersion=7.5\n"
                                   : stage_->EditionKey("Alpha", "7.5") + stage_->EditionKey("Gamma", ""));
        // SANE leaves behind what the program cannot tell from its own.
        const std::string leaks = sane ? " ASAN_OPTIONS=detect_leaks=0" : "";
        // The caller's environment comes first, then SANE_CONFIG_DIR for the same test device
        // colord's helper sees. TQX_REGISTRY names the staged registry and TQX_COLOR_DIR the
        // test's icc folder.
        return testing::RunProgram(stage_->Program() / "tqx-cli", arguments_ + " --out " + Quoted(out) + " " + extra,
                                   environment + leaks + " SANE_CONFIG_DIR=" +
                                       Quoted(SaneConfig()) + " TQX_REGISTRY=" +
                                       Quoted(stage_->Registry()) + " TQX_COLOR_DIR=" + Quoted(root_ / "icc"));
    }

    static testing::StagedCopy* stage_;
    static std::string arguments_;
    fs::path root_;
};

testing::StagedCopy* ColordSuite::stage_ = nullptr;
std::string ColordSuite::arguments_;

class ColordProfile : public ColordSuite {
protected:
    void SetUp() override {
        ColordSuite::SetUp();
        // Given the same SANE configuration, so colord's helper can only see the test backend's
        // device.
        colord_ = std::make_unique<testing::PrivateColord>(root_, SaneConfig());
        // A non-empty reason from Start skips the test, since the daemon cannot run here.
        if (const std::string why = colord_->Start(); !why.empty())
            GTEST_SKIP() << "colord cannot be started here, so it is not tested: " << why;
    }
    void TearDown() override {
        // colord's socket, state folder and logs are under root_, which ColordSuite::TearDown
        // removes.
        colord_.reset();  // before its folder goes
        ColordSuite::TearDown();
    }

    CliRun Profile(const std::string& name, bool sane, const std::string& extra = {}) const {
        // Adds colord's environment so the run's bus address is the private socket.
        return ColordSuite::Profile(root_ / name, sane, colord_->Environment(), extra);
    }

    std::unique_ptr<testing::PrivateColord> colord_;
};

TEST_F(ColordProfile, SaneScannerGetsADeviceOfOursWhenColordHasNone) {
    // colord's SANE helper leaves SANE's "Noname" test devices out.
    CliRun run = Profile("sane.icm", true);
    ASSERT_EQ(run.status, 0) << run.err;
    // No "colord" in stderr means no warning was printed.
    EXPECT_EQ(run.err.find("colord"), std::string::npos) << run.err;
    const std::vector<Device> devices = ScannerDevices(*colord_);
    // Exactly one device, the program's own, because the helper made none for the test device.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].vendor, "Noname");
    EXPECT_EQ(devices[0].model, "frontend-tester");
    EXPECT_EQ(devices[0].serial, "test:0");
    EXPECT_EQ(DefaultProfileFile(*colord_, devices[0].id), (root_ / "sane.icm").string());
}

// Creates the device by hand with the id and properties the helper would give it. The run must
// reuse this device (the count stays 1) instead of adding its own.
TEST_F(ColordProfile, DeviceOfColordsSaneHelperTakesTheProfile) {
    // The device as the helper makes it for a SANE scanner.
    for (const char* step : {"create-device sane-frontend-tester normal scanner",
                             "device-set-vendor sane-frontend-tester Noname",
                             "device-set-model sane-frontend-tester frontend-tester",
                             "device-set-serial sane-frontend-tester test:0"})
        ASSERT_EQ(colord_->Colormgr(step).status, 0) << step;
    CliRun run = Profile("sane.icm", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ScannerDevices(*colord_).size(), 1u);
    EXPECT_EQ(DefaultProfileFile(*colord_, "sane-frontend-tester"), (root_ / "sane.icm").string());
}

TEST_F(ColordProfile, SimulatedScannerGetsADeviceOfOursUnderTheMakersName) {
    CliRun run = Profile("simulated.icm", false);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Device> devices = ScannerDevices(*colord_);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].vendor, "Veltrano");
    EXPECT_FALSE(devices[0].model.empty());
    // A simulated scanner has no SANE serial, so the device's serial is empty.
    EXPECT_EQ(devices[0].serial, "");
    EXPECT_EQ(DefaultProfileFile(*colord_, devices[0].id), (root_ / "simulated.icm").string());
}

TEST_F(ColordProfile, NewerProfileOfTheScannerReplacesTheDefaultOnTheSameDevice) {
    ASSERT_EQ(Profile("first.icm", false).status, 0);
    ASSERT_EQ(Profile("second.icm", false).status, 0);
    std::vector<Device> devices = ScannerDevices(*colord_);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(DefaultProfileFile(*colord_, devices[0].id), (root_ / "second.icm").string());

    // The first one made again (other bytes) is the default again, and
    // colord keeps one profile for its file, not one for each content it had.
    ASSERT_EQ(Profile("first.icm", false, "--description again").status, 0);
    EXPECT_EQ(DefaultProfileFile(*colord_, devices[0].id), (root_ / "first.icm").string());
    const std::string profiles = colord_->Colormgr("get-profiles").out;
    const std::string line = "Filename:      " + (root_ / "first.icm").string() + "\n";
    ASSERT_NE(profiles.find(line), std::string::npos) << profiles;
    EXPECT_EQ(profiles.find(line), profiles.rfind(line)) << profiles;
    EXPECT_EQ(ScannerDevices(*colord_).size(), 1u);
}

// A ColordSuite test, so no daemon is started. The bus address names a socket that does not exist.
TEST_F(ColordSuite, WithoutColordTheProfilesAreWrittenAndTheRunWarns) {
    const std::string nowhere = "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string();
    CliRun run = Profile(root_ / "a.icm", true, nowhere);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(root_ / "a.icm"));
    EXPECT_NE(run.err.find(kWarning), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot be reached"), std::string::npos) << run.err;

    // With --no-colord no connection is tried, so stderr says nothing about colord.
    run = Profile(root_ / "b.icm", true, nowhere, "--no-colord");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("colord"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tqx
