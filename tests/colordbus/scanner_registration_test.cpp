// A bus that takes the connection and never answers: the registration gives
// up within its budget, so the run goes on.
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

TEST(SilentBus, CostsNoMoreThanTheBudget) {
    const fs::path root = fs::temp_directory_path() / ("tqx_colordbus_" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "p.icm") << "not read by anyone";
    // Connections wait in the backlog; nothing is ever accepted or answered.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (root / "silent").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (root / "silent").string()).c_str(), 1);

    const auto start = std::chrono::steady_clock::now();
    const Registration registration =
        RegisterDefaultProfile({"tqx-2c", "Veltrano", "Scanner 2c", ""}, root / "p.icm", 300ms);
    EXPECT_EQ(registration.status, RegistrationStatus::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    close(listener);
    fs::remove_all(root);
}

}  // namespace
}  // namespace tqx::colordbus
