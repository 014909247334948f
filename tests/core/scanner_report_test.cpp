// The program's own scanner information window, as its text is made from what
// the simulated scanner manager reports of the selected device.
#include "core/scanner_report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/string_table.h"
#include "cli_run.h"
#include "scanner/cscan.h"
#include "scanner_fixture.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;

// The report of device 0 of an Alpha edition described by devices.
ScannerReport ReportOf(const std::string& devices) {
    const fs::path root = testing::FreshFolder("report");
    ScannerReport report;
    {
        testing::Edition alpha(root, "Opticap Alpha");
        alpha.Devices(devices);
        alpha.Supports(0x3C);
        scanner::ScannerSlots slots;
        slots[0] = alpha.Load<0>();
        scanner::CScan scan(slots, true, root);
        EXPECT_TRUE(scan.EnumerateScanners());
        report = DescribeSelectedScanner(scan);
    }
    fs::remove_all(root);
    return report;
}

std::string Fact(const ScannerReport& report, int label) {
    for (const ScannerFact& fact : report.facts)
        if (fact.labelId == label) return fact.value;
    return "(no such fact)";
}

// The bundled simulated scanner is described as a real one is, by its vendor
// and its name in the system that drives it, from its devices.ini; a device
// described without them shows them as not known.
TEST(ScannerReport, SimulatedScannersNameVendorAndDeviceAsTheirDevicesIniDoes) {
    const ScannerReport bundled =
        ReportOf(testing::SlurpFile(TQX_SOURCE_DIR "/plugins/scanhost/config/devices-alpha.ini"));
    EXPECT_EQ(bundled.name, "Opticap 4800 Pro");
    EXPECT_EQ(Fact(bundled, base::ui::kInfoVendor), "Veltrano");
    EXPECT_EQ(Fact(bundled, base::ui::kInfoSystemName), "sim:alpha:0");
    EXPECT_EQ(Fact(bundled, base::ui::kInfoModel), "003C_0001");

    const ScannerReport plain = ReportOf("[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=Flatbed\n");
    EXPECT_EQ(Fact(plain, base::ui::kInfoVendor), base::StringText(base::quality::kUnknown));
    EXPECT_EQ(Fact(plain, base::ui::kInfoSystemName), base::StringText(base::quality::kUnknown));
}

}  // namespace
}  // namespace tqx::core
