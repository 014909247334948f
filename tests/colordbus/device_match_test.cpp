/*
 * Checks IsSaneHelperDevice, which decides whether a colord device is the one colord's SANE helper
 * made for a given scanner. The helper's device matches even though it writes SANE's underscores
 * as blanks and puts a blank before the vendor. A different serial, model or vendor stops the
 * match, and so do the program's own device id and a scanner with no SANE name.
 */
#include "device_match.h"

#include <gtest/gtest.h>

namespace tqx::colordbus {
namespace {

// A SANE test-backend scanner as the program records it: its own id, vendor, a name with
// underscores, and the port serial.
const ScannerDevice kScanner{"tqx-0060_0000-Noname_frontend-tester", "Noname", "frontend_tester", "test:0"};

TEST(DeviceMatch, HelpersDeviceIsKnownBySaneNameVendorAndModel) {
    // The helper writes SANE's underscores as blanks.
    const DeviceProperties helper{"sane-frontend_tester", " Noname", "frontend tester", "test:0"};
    EXPECT_TRUE(IsSaneHelperDevice(helper, kScanner));

    DeviceProperties other = helper;
    // Each case below changes one property of the matching device, so every property is shown to
    // matter on its own.
    other.serial = "test:1";  // the same model on another port is another scanner
    EXPECT_FALSE(IsSaneHelperDevice(other, kScanner));
    other = helper;
    other.model = "frontend";
    EXPECT_FALSE(IsSaneHelperDevice(other, kScanner));
    other = helper;
    other.vendor = "Epson";
    EXPECT_FALSE(IsSaneHelperDevice(other, kScanner));
}

TEST(DeviceMatch, OurOwnDeviceAndScannersWithoutSaneAreNeverTheHelpers) {
    const DeviceProperties ours{kScanner.id, "Noname", "frontend tester", "test:0"};
    EXPECT_FALSE(IsSaneHelperDevice(ours, kScanner));
    ScannerDevice simulated = kScanner;
    // A cleared SANE name stands for a scanner not reached through SANE, which no helper device
    // can match.
    simulated.saneName.clear();
    EXPECT_FALSE(IsSaneHelperDevice({"sane-x", "Noname", "frontend tester", ""}, simulated));
}

}  // namespace
}  // namespace tqx::colordbus
