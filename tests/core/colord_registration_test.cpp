#include "core/colord_registration.h"

#include <gtest/gtest.h>

namespace tqx::core {
namespace {

engine::ScannerIdentity Identity(uint16_t code, uint16_t variant) { return {code, variant, true, 16}; }

TEST(ColordDevice, SaneScannerKeepsSanesVendorModelAndDeviceName) {
    const colordbus::ScannerDevice device =
        ColordDeviceOf({Identity(0x0060, 0), "Noname frontend-tester", "test:0", "Noname"});
    EXPECT_EQ(device.vendor, "Noname");
    EXPECT_EQ(device.model, "frontend-tester");
    EXPECT_EQ(device.saneName, "test:0");
    // The generic scanner stands for every SANE model: the id names the model,
    // and never the port, which changes between runs.
    EXPECT_EQ(device.id, "tqx-0060_0000-Noname_frontend-tester");
}

TEST(ColordDevice, MakersScannerIsTheMakersUnderItsIdentity) {
    colordbus::ScannerDevice device = ColordDeviceOf({Identity(0x4B17, 3), "Opticap 4800", "", ""});
    EXPECT_EQ(device.vendor, "Veltrano");
    EXPECT_EQ(device.model, "Opticap 4800");
    EXPECT_EQ(device.saneName, "");
    EXPECT_EQ(device.id, "tqx-4B17_0003");
    // Its manager's name of the device is no SANE device name.
    device = ColordDeviceOf({Identity(0x4B17, 3), "Opticap 4800", "sim:alpha:0", "Veltrano"});
    EXPECT_EQ(device.vendor, "Veltrano");
    EXPECT_EQ(device.model, "Opticap 4800");
    EXPECT_EQ(device.saneName, "");
    EXPECT_EQ(device.id, "tqx-4B17_0003");

    // A scanner named on the command line has no name of its own.
    device = ColordDeviceOf({{0x2C, 0, false, 8}, "", "", ""});
    EXPECT_EQ(device.model, "Scanner 2c");
    EXPECT_EQ(device.id, "tqx-2c");
}

TEST(ColordWarning, SaysWhyTheProfileIsNotTheDefault) {
    using colordbus::RegistrationStatus;
    EXPECT_TRUE(ColordWarning({RegistrationStatus::Registered, {}, "tqx-2c", true}).Empty());
    const base::Message refusal = ColordWarning({RegistrationStatus::Refused, "not authorized", {}, false});
    EXPECT_EQ(refusal.kind, base::BoxKind::Warning);
    const std::string refused = refusal.Text();
    EXPECT_NE(refused.find("not the scanner's default profile in colord"), std::string::npos) << refused;
    EXPECT_NE(refused.find("refused it (not authorized)"), std::string::npos) << refused;
    const std::string late = ColordWarning({RegistrationStatus::TimedOut, "cancelled", {}, false}).Text();
    EXPECT_NE(late.find("within 10 seconds"), std::string::npos) << late;
}

}  // namespace
}  // namespace tqx::core
