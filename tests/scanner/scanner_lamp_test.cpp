// The lamp's warm-up and the complete calibration.
#include <gtest/gtest.h>

#include "scanner_object.h"

namespace tqx::scanner {
namespace {

using testing::kScannerOpened;
using testing::ScannerObject;

TEST_F(ScannerObject, WarmUpWaitsTheRestOfThreeHundredSeconds) {
    CScan& scan = Flatbed();
    // kFlatbed sets LampOnSeconds=290, so the lamp reports about 290 seconds on.
    LampStatus lamp = scan.ReadLampStatus();
    EXPECT_TRUE(lamp.lampControl);
    EXPECT_NEAR(lamp.elapsed, 290, 1);
    int remaining = scan.PrepareWarmUp(false).ValueOr(-1);
    // 300 - 290 leaves 10 seconds. 9 is also accepted, since time passes during the test.
    EXPECT_GE(remaining, 9);
    EXPECT_LE(remaining, 10);
}

TEST_F(ScannerObject, WarmUpExtendsALampTimerThatWouldEndTooSoon) {
    // Lamp on for 100 seconds leaves 300 - 100 = 200 to wait. The 60-second lamp timeout would end
    // before then, so it must be raised to kWarmUpSeconds.
    alpha_->Devices("[Device 0]\nModelCode=0x3C\nLampOnSeconds=100\nLampTimeout=60\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    EXPECT_NEAR(scan.PrepareWarmUp(false).ValueOr(-1), 200, 1);
    EXPECT_EQ(scan.ReadLampStatus().timeout, kWarmUpSeconds);
}

TEST_F(ScannerObject, CompleteCalibrationRunsToOneHundred) {
    // CalibrationMillis=50 keeps the simulated calibration short.
    alpha_->Devices("[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\nFilmHolderFlag=1\n"
                    "CalibrationMillis=50\n");
    alpha_->Supports(0x47);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    EXPECT_TRUE(scan.NeedsCompleteCalibration());
    CalibrationCheck check = scan.CheckCalibrationDue();
    EXPECT_TRUE(check.due);
    EXPECT_FALSE(check.adapterPromptFirst);
    CalibrationProgress progress;
    EXPECT_TRUE(scan.RunCompleteCalibration(progress));
    // The progress reading has reached 100 once the calibration returns.
    EXPECT_EQ(progress.Read(), 100);
}

TEST_F(ScannerObject, CalibrationPromptsForAMissingAdapterFirst) {
    // With AdapterPresent=0, the check asks the operator for the adapter before calibrating.
    alpha_->Devices("[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\nFilmHolderFlag=1\n"
                    "AdapterPresent=0\n");
    alpha_->Supports(0x47);
    CScan& scan = Make();
    ASSERT_EQ(Search(scan), kScannerOpened);
    CalibrationCheck check = scan.CheckCalibrationDue();
    EXPECT_TRUE(check.due);
    EXPECT_TRUE(check.adapterPromptFirst);
}

}  // namespace
}  // namespace tqx::scanner
