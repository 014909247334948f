// The opened device's resolutions.
#include <gtest/gtest.h>

#include "scanner_object.h"

namespace tqx::scanner {
namespace {

using testing::ScannerObject;
using testing::kScannerOpened;

TEST_F(ScannerObject, ResolutionsSnapDownToTheListedValues) {
    CScan& scan = Flatbed();
    ASSERT_EQ(scan.Resolutions().size(), 5u);
    // Snaps down to the largest listed value not above the request, and to the smallest listed
    // value when the request is below all of them: 250 gives 200, 10 gives 50, 5000 gives 600.
    EXPECT_EQ(scan.SnapResolution(250), 200);
    EXPECT_EQ(scan.SnapResolution(10), 50);
    EXPECT_EQ(scan.SnapResolution(5000), 600);
    EXPECT_EQ(scan.SnapResolution(300), 300);
}

TEST_F(ScannerObject, AnyResolutionScannersKeepTheRequest) {
    // With AnyResolution=1 the request of 250 is kept, even though a resolution list is also
    // given.
    alpha_->Devices("[Device 0]\nModelCode=0x3C\nAnyResolution=1\nResolutions=100,200\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    ASSERT_TRUE(scan.SelectDevice(0, false));
    EXPECT_EQ(scan.SnapResolution(250), 250);
}

}  // namespace
}  // namespace tqx::scanner
