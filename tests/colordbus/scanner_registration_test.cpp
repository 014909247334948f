// Registration when there is no colord to register with: the run must go on,
// quickly, whatever the bus does.
#include "colordbus/scanner_registration.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tqx::colordbus {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class NoColord : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tqx_colordbus_" + std::to_string(getpid()));
        fs::create_directories(root_);
        std::ofstream(root_ / "p.icm") << "not read by anyone";
    }
    void TearDown() override {
        if (listener_ >= 0) close(listener_);
        fs::remove_all(root_);
    }

    // A socket that takes connections into its backlog and never answers.
    void UseSilentBus() {
        const fs::path socketPath = root_ / "silent";
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener_, 4), 0);
        UseBus(socketPath);
    }
    void UseBus(const fs::path& socketPath) {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socketPath.string()).c_str(), 1);
    }

    fs::path root_;
    int listener_ = -1;
};

const ScannerDevice kScanner{"tqx-4B17_0003", "Veltrano", "Opticap", ""};

TEST_F(NoColord, AMissingBusIsUnreachableAtOnce) {
    UseBus(root_ / "none");
    const auto start = std::chrono::steady_clock::now();
    const Registration registration = RegisterDefaultProfile(kScanner, root_ / "p.icm", 5s);
    EXPECT_EQ(registration.status, RegistrationStatus::Unreachable);
    EXPECT_FALSE(registration.detail.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(NoColord, ABusThatNeverAnswersCostsNoMoreThanTheBudget) {
    UseSilentBus();
    const auto start = std::chrono::steady_clock::now();
    const Registration registration = RegisterDefaultProfile(kScanner, root_ / "p.icm", 300ms);
    EXPECT_EQ(registration.status, RegistrationStatus::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(NoColord, AProfileThatCannotBeReadIsRefusedBeforeTheBus) {
    UseSilentBus();
    const Registration registration = RegisterDefaultProfile(kScanner, root_ / "missing.icm", 5s);
    EXPECT_EQ(registration.status, RegistrationStatus::Refused);
    EXPECT_FALSE(registration.detail.empty());
}

}  // namespace
}  // namespace tqx::colordbus
